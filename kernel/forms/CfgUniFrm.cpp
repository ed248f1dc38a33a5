/*
 * Builds a configuration page from declaring calls and moves its values between the controls and a
 * configuration storage. The activation handler makes calls such as Check, Combo or Float; AddItem
 * books a cell of FParams for each, and the call then adds the editors under names built from the
 * cell number. Activate places them once the caption widths are known. Load and Default fill the
 * controls through LoadItem, a change marks the cell's indicator through ItemChange, and Save
 * writes the marked cells through SaveItem. While FUpdate is set, changes of the controls do not
 * count as edits.
 */
#include "kernel/forms/CfgUniFrm.h"

#include "kernel/base/Blowfish.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/ValueState.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <cmath>
#include <numbers>

namespace {

// The property that holds a control's cell number, Row * 2 + Column, the same number its name
// contains.
const char* const TagProperty = "Tag";

// Layout of the grid: one row every 26 pixels below the heading.
constexpr int RowHeight = 26;
// With these values row 2 has its caption at 2 * 26 + 26 = 78 and its editor three pixels higher,
// at 75.
constexpr int FirstRowTop = 26;
constexpr int EditorRaise = 3;     // editors stand 3 pixels above the caption line
constexpr int IndicatorLeft = 8;   // from the column's left edge
constexpr int CaptionLeft = 28;    // from the column's left edge
constexpr int EditorGap = 35;      // between the caption column and the editor
constexpr int CaptionCap = 180;    // wider captions push only their own editor
constexpr int SpeedButtonStep = 28;

const QString ColorDlgSection = QStringLiteral("ColorDlg");
const QString CustomColorsIdent = QStringLiteral("CustomColors");
const QString ScaleRangeMessage =
    QStringLiteral("Minimální hodnota rozsahu měřítka musí být menší než maximální hodnota");

// Rounding of the page: to the nearest whole number, ties to even.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// Measured in the label's own font; AddItem takes the column's caption width from labels sized
// this way.
int CaptionWidth(const QLabel* Label) { return Label->fontMetrics().horizontalAdvance(Label->text()); }

// The stored memo text as the lines the user sees: one final line break
// ends the last line instead of opening an empty one.
QString MemoLinesText(const QString& Stored)
{
    QString text = Stored;
    // The pairs go first. If single carriage returns were replaced before them, "a\r\nb" would
    // become "a\n\nb" and show an empty line between the two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One break is removed at most, so "a\n\n" still shows an empty second line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// A combo box that paints the sample of its style in the closed box and in
// each row of its list.
class TStyleComboBox : public TcrComboBox
{
public:
    // Painter is the address of a function object that may still be empty now. It is looked at on
    // each paint, so a sample painter set later takes effect, and the object must outlive the box.
    TStyleComboBox(QWidget* Parent, const TStyleSamplePainter* Painter) : TcrComboBox(Parent), FPainter(Painter)
    {
        setItemDelegate(new TDelegate(FPainter, this));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The base draws the frame, the arrow and the item's text first; the sample is then
        // painted over the text area alone. Without a painter or a selected item the ordinary
        // drawing stays.
        TcrComboBox::paintEvent(e);
        if (!*FPainter || currentIndex() < 0)
            return;
        QStyleOptionComboBox option;
        initStyleOption(&option);
        QRect r = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        QPainter p(this);
        p.fillRect(r, palette().color(QPalette::Base));
        p.setPen(Qt::black);
        p.setBrush(palette().color(QPalette::Base));
        (*FPainter)(&p, r.adjusted(1, 1, -1, -1), currentIndex());
    }

private:
    class TDelegate : public QStyledItemDelegate
    {
    public:
        // Shares the box's painter pointer, so the list and the closed box show the same samples.
        // The box is the parent and frees the delegate.
        TDelegate(const TStyleSamplePainter* Painter, QObject* Parent) : QStyledItemDelegate(Parent), FPainter(Painter)
        {
        }
        void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
        {
            if (!*FPainter) {
                QStyledItemDelegate::paint(Painter, Option, Index);
                return;
            }
            // The row under the cursor is drawn in the highlight colour with a white pen, so that
            // the sample stays visible on it. The painter function gets the pen and brush already
            // set.
            const bool focused = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
            // The view uses one painter for several rows, so the pen and brush set here must not
            // leak into the next row.
            Painter->save();
            Painter->fillRect(Option.rect, focused ? Option.palette.highlight() : Option.palette.base());
            Painter->setPen(focused ? Qt::white : Qt::black);
            Painter->setBrush(focused ? Option.palette.highlight() : Option.palette.base());
            (*FPainter)(Painter, Option.rect, Index.row());
            Painter->restore();
        }

    private:
        const TStyleSamplePainter* FPainter;
    };

    const TStyleSamplePainter* FPainter;
};

// A window check cycles between off and on when clicked; only code shows
// the grayed state of a partial choice of windows.
class TWindowCheckBox : public TcrCheckBox
{
public:
    // Three states are allowed so that LoadItem can show the grayed one; nextCheckState keeps
    // clicks out of it.
    explicit TWindowCheckBox(QWidget* Parent) : TcrCheckBox(Parent) { setTristate(true); }

protected:
    // A click on a grayed box turns it on, since it is not checked yet; the next click turns it
    // off.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

// The scalable font families of the screen, sorted.
QStringList ScreenFontNames()
{
    QStringList names;
    // Bitmap-only families and families private to the system are left out. A stored name that is
    // not in this list cannot be selected, and LoadItem then falls back to the first entry.
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            names.append(family);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

// The dialogs are reached through replaceable function objects. ColorPickerButtonClick treats an
// empty one like a cancelled dialog.
std::function<bool(QColorDialog&)> TCfgUniFrm::ExecColorDialog = [](QColorDialog& Dialog) {
    return Dialog.exec() == QDialog::Accepted;
};
// An empty result means that no folder was chosen; DirectoryButtonClick then leaves the edit as it
// is.
std::function<QString(QWidget*, const QString&)> TCfgUniFrm::SelectFolder = [](QWidget* Parent,
                                                                                const QString& Current) {
    return QFileDialog::getExistingDirectory(Parent, QString(), Current);
};
// Empty until somebody sets them. The style boxes keep the addresses of these two objects, not
// copies of them.
TStyleSamplePainter TCfgUniFrm::DashStyleSample;
TStyleSamplePainter TCfgUniFrm::HatchStyleSample;

TCfgUniFrm::TCfgUniFrm(QWidget* Owner) : TCfgFrame(Owner)
{
    // The width must be set before the first item is declared, because AddItem and Activate put
    // the second column at half of it. The height is provisional: Activate replaces it with
    // FMaxHeight.
    resize(DesignWidth, 400);
}

TCfgUniFrm::~TCfgUniFrm() = default;

// ---- names and cells ----------------------------------------------------------

QString TCfgUniFrm::ControlName(const QString& Prefix, int Row, int Column)
{
    // The cell number is unique in a table of two columns: row 3, column 1 gives 7, so its editor
    // is "ED7", its caption "CPT7" and its indicator "VS7". A second editor adds "b", and the
    // options of a group add "_0", "_1" and so on.
    return Prefix + QString::number(Row * 2 + Column);
}

// Names are kept in lower case, so the lookup ignores case. An unknown name gives null, which
// callers use to tell whether an item has a second editor.
QWidget* TCfgUniFrm::FindControl(const QString& Name) const { return FControls.value(Name.toLower(), nullptr); }

TValueState* TCfgUniFrm::Indicator(int Row, int Column) const
{
    // The cast is unchecked: the "VS" prefix belongs to the indicators AddItem makes. An empty
    // cell gives null.
    return static_cast<TValueState*>(FindControl(ControlName(QStringLiteral("VS"), Row, Column)));
}

void TCfgUniFrm::ForEachItem(const std::function<void(int, int)>& Fn) const
{
    // Visits the occupied cells row by row, left column before right, which is also the order in
    // which Load reads and Save writes.
    for (int row = 0; row < RowCount; ++row)
        for (int column = 0; column < ColumnCount; ++column)
            if (FParams[row][column].UniType != cutNone)
                Fn(row, column);
}

// Creates a control as a child of the page, which therefore frees it, and registers it under its
// name. Placing it is left to AddItem and Activate; T must be constructible from the parent alone.
template <class T>
T* TCfgUniFrm::NewControl(const QString& Name, int Row, int Column, const QString& Hint)
{
    auto* control = new T(this);
    control->setObjectName(Name);
    control->setProperty(TagProperty, Row * 2 + Column);
    control->setToolTip(Hint);
    control->setEnabled(true);
    // A child added to a parent that is already visible stays hidden until it is shown, and the
    // declaring calls may run on a visible page.
    control->show();
    FControls.insert(Name.toLower(), control);
    return control;
}

void TCfgUniFrm::NewLabel(const QString& Name, int Row, int Column, const QString& Text, const QString& Hint)
{
    auto* label = NewControl<QLabel>(Name, Row, Column, Hint);
    label->setText(Text);
    // The label gets exactly the width of its text, because AddItem and Activate derive the
    // editor's position from the caption's width.
    label->resize(CaptionWidth(label), label->sizeHint().height());
}

// Builds a numeric editor from Look. Notify is false when the caller connects a change handler of
// its own, as PaletteColor does.
TcrNumericEdit* TCfgUniFrm::NewNumber(const QString& Name, int Row, int Column, const QString& Hint,
                                      const TNumberLook& Look, bool Notify)
{
    TcrNumericEdit* edit;
    // An increment of 0 makes a plain edit without spin buttons. MapSizeUnitClick casts its editor
    // to TcrSpinEdit without a check, so MapSize must go on passing an increment other than 0.
    if (Look.Increment != 0) {
        auto* spin = NewControl<TcrSpinEdit>(Name, Row, Column, Hint);
        spin->SetIncrement(Look.Increment);
        spin->SetAllowUserInput(true);
        edit = spin;
    } else {
        edit = NewControl<TcrNumericEdit>(Name, Row, Column, Hint);
    }
    edit->SetNumberType(Look.Type);
    edit->SetDisplayFormat(ffNumber);
    edit->SetDecimal(Look.Decimals);
    edit->SetMinValue(Look.Min);
    edit->SetMaxValue(Look.Max);
    edit->SetAlignment(Look.Alignment);
    edit->resize(Look.Width, edit->sizeHint().height());
    // Connected last, so that setting the format and the limits above cannot mark the item as
    // changed.
    if (Notify) {
        const int n = Row * 2 + Column;
        connect(edit, &QLineEdit::textChanged, this, [this, n] { ItemChange(n); });
    }
    return edit;
}

// The common part of the items edited through a button: combo edit, code edit and directory. With
// AllowUserInput false the text is meant to change through the button's handler.
TcrComboEdit* TCfgUniFrm::NewButtonEdit(int Row, int Column, const QString& Hint, int Width, bool AllowUserInput,
                                        const std::function<void()>& OnButton)
{
    auto* edit = NewControl<TcrComboEdit>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    edit->SetAllowUserInput(AllowUserInput);
    edit->resize(Width, edit->sizeHint().height());
    // OnButton is copied into the closure, because the reference parameter is gone by the time the
    // button is clicked.
    edit->OnButtonClick = [OnButton](QObject*) { OnButton(); };
    const int n = Row * 2 + Column;
    // Reports changes of the text, whether typed or set by code. Setting the text it already has
    // emits nothing, so handlers that must mark the item in that case call ItemChange themselves.
    connect(edit, &QLineEdit::textChanged, this, [this, n] { ItemChange(n); });
    return edit;
}

// Makes one checkable button for each image, named "ED7_0", "ED7_1" and so on for cell 7. With a
// Group the buttons exclude each other as the group says; with null each toggles alone.
void TCfgUniFrm::NewSpeedButtons(int Row, int Column, const QList<int>& Images, const QStringList& Hints,
                                 QButtonGroup* Group)
{
    FParams[Row][Column].ButtonsCount = int32_t(Images.size());
    const int n = Row * 2 + Column;
    const TBtnImageList* images = SharedButtonImages();
    for (int k = 0; k < Images.size(); ++k) {
        if (!Group)
            NextGroupIndex();
        // A short list of hints leaves the last buttons without one.
        auto* button = NewControl<QToolButton>(
            ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('_') + QString::number(k), Row, Column,
            k < Hints.size() ? Hints[k] : QString());
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setProperty("ImageIndex", Images[k]);
        // Without a shared image list the buttons are still made and work, but show no icon.
        if (images)
            button->setIcon(images->GetIcon(Images[k]));
        button->resize(SpeedButtonStep - 3, 22);
        // The id is the button's position, the same number that is stored as the value of a
        // ComboButtons item.
        if (Group)
            Group->addButton(button, k);
        // In an exclusive group one click toggles two buttons and reports twice; both calls mark
        // the same indicator.
        connect(button, &QAbstractButton::toggled, this, [this, n] { ItemChange(n); });
    }
}

// Collects the numbered controls of a cell, "ED7_0", "ED7_1" and on, in the order they were
// declared. The first number that is missing or not a T ends the list, so the numbering must have
// no gaps. The list position is the option's index in loading and saving.
template <class T>
QList<T*> TCfgUniFrm::Options(int Row, int Column) const
{
    QList<T*> result;
    const QString prefix = ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('_');
    for (int k = 0;; ++k) {
        auto* control = dynamic_cast<T*>(FindControl(prefix + QString::number(k)));
        if (!control)
            return result;
        result.append(control);
    }
}

// Sets each button to what Down says for its position. All of them may end up released, which is
// how a stored value outside the list is shown.
template <class T>
void TCfgUniFrm::SetDownStates(const QList<T*>& Buttons, const std::function<bool(int)>& Down)
{
    // An exclusive group refuses to take its last button up; the group lets
    // go while the states are set.
    QButtonGroup* group = Buttons.isEmpty() ? nullptr : Buttons.first()->group();
    // The previous setting is remembered, so that a group that was not exclusive does not become
    // so.
    const bool exclusive = group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    for (int k = 0; k < Buttons.size(); ++k)
        Buttons[k]->setChecked(Down(k));
    if (exclusive)
        group->setExclusive(true);
}

// Books the cell and creates what all kinds of item have in common, the indicator and the caption.
// A declaring call must run it before anything else: it is the check that the cell exists and is
// free, and the code after it indexes FParams unchecked.
void TCfgUniFrm::AddItem(TCfgUniType Kind, int Row, int Column, const QColor& CaptionColor, const QVariant& Default,
                         const QString& Caption, const QString& Name, const QString& Hint)
{
    // The table has 20 rows and 2 columns, each cell one item: anything else
    // would overwrite an item or write outside the table.
    if (Row < 0 || Row >= RowCount || Column < 0 || Column >= ColumnCount)
        throw EMsg(QStringLiteral("Položka \"%s\" konfigurace leží mimo tabulku (řádek %d, sloupec %d)"),
                   {Name, Row, Column});
    // Without this test a second item would reuse the names of the first, and FControls would then
    // lead to the new controls while the old ones stayed on the page.
    if (FParams[Row][Column].UniType != cutNone)
        throw EMsg(QStringLiteral("Položka \"%s\" konfigurace: buňka (řádek %d, sloupec %d) je již obsazena položkou \"%s\""),
                   {Name, Row, Column, FParams[Row][Column].Name});
    TCfgUniItem& item = FParams[Row][Column];
    item.UniType = Kind;
    item.Name = Name;
    // Kept as a variant whose type depends on the kind. LoadItem converts it back with the
    // matching call, so the two must be changed together.
    item.Default = Default;
    const int x = Column * (width() / 2);
    const int top = Row * RowHeight + FirstRowTop;
    // The indicator shows the state of the item and also carries the changed mark that Save goes
    // by.
    auto* indicator = NewControl<TValueState>(ControlName(QStringLiteral("VS"), Row, Column), Row, Column, Hint);
    indicator->move(x + IndicatorLeft, top);
    NewLabel(ControlName(QStringLiteral("CPT"), Row, Column), Row, Column, Caption, Hint);
    auto* label = static_cast<QLabel*>(FindControl(ControlName(QStringLiteral("CPT"), Row, Column)));
    // Only the text colour of this one label is replaced; the rest of its palette stays.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, CaptionColor);
    label->setPalette(palette);
    label->move(x + CaptionLeft, top);
    // Gathers the widest caption of the column, which Activate needs to align the editors. This is
    // why the editors are placed after all items are declared.
    FTab[Column] = std::max(FTab[Column], label->width());
    // The row's top of Row * 26 + 26 and another 20 pixels for the row itself: an item in row 3
    // gives 124.
    FMaxHeight = Row * RowHeight + 46;
}

// ---- declaring calls ----------------------------------------------------------

namespace {
// Read at each call, so a page built after a change of the system colours uses the new ones.
QColor WindowTextColor() { return QPalette().color(QPalette::WindowText); }
} // namespace

void TCfgUniFrm::Check(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       bool Default)
{
    AddItem(cutCheck, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* box = NewControl<TcrCheckBox>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    // Just wide enough for the box itself; the text stands in the item's caption label.
    box->resize(15, box->sizeHint().height());
    const int n = Row * 2 + Column;
    // Every state change counts, also one made by code: the window checks
    // of the other column set this box.
    connect(box, &QCheckBox::stateChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::WindowCheck(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                             bool Default)
{
    // The choice for the separate windows is kept in WinCheck of the item; the box only sums it up
    // as off, on or grayed.
    AddItem(cutWindowCheck, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* box = NewControl<TWindowCheckBox>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    box->resize(16, box->sizeHint().height());
    // Goes to WindowCheckClick instead of ItemChange, since a click must also fill WinCheck and
    // may switch the other column.
    connect(box, &QCheckBox::stateChanged, this, [this, Row, Column] { WindowCheckClick(Row, Column); });
}

void TCfgUniFrm::ScaleRange(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            const TMapScaleRange& Default)
{
    // The default is kept as text in the form StrToScaleRange reads, because LoadItem parses it
    // back.
    AddItem(cutScaleRange, Row, Column, WindowTextColor(), ScaleRangeToStr(Default), Caption, Name, Hint);
    // The lower limit is the plain "ED" name and the upper one carries the "b". Loading, saving
    // and Validate all rely on that order. The increment of 0 makes both plain edits.
    for (const QString& name : QStringList{ControlName(QStringLiteral("ED"), Row, Column),
                                           ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('b')})
        NewNumber(name, Row, Column, Hint, {ntFloat, 0, QVariant(), 10000000, 0, 65, Qt::AlignRight});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column) + QLatin1Char('b'), Row, Column, QStringLiteral("—"), Hint);
}

void TCfgUniFrm::Radio(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       const QStringList& Items, int Default)
{
    AddItem(cutRadio, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    const int n = Row * 2 + Column;
    // All radio buttons of the page share one parent and would otherwise exclude each other across
    // items; a group of its own limits that to this item. A button group is exclusive unless told
    // otherwise.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("Group%1").arg(NextGroupIndex()));
    for (int k = 0; k < Items.size(); ++k) {
        auto* button = NewControl<TcrRadioButton>(
            ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('_') + QString::number(k), Row, Column, Hint);
        button->setText(Items[k]);
        // The id is the position in Items, and so is the stored value: the third option is stored
        // as 2.
        group->addButton(button, k);
        connect(button, &QAbstractButton::toggled, this, [this, n] { ItemChange(n); });
    }
}

void TCfgUniFrm::Combo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       const QStringList& Items, int Width, int Default)
{
    AddItem(cutCombo, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* combo = NewControl<TcrComboBox>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    // Filling an empty box selects its first entry, so the change signal is connected only after
    // this.
    combo->addItems(Items);
    combo->resize(Width, combo->sizeHint().height());
    const int n = Row * 2 + Column;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::ComboButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const QList<int>& Images, const QStringList& Hints, int Default)
{
    AddItem(cutComboButtons, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // One group: one button down at a time.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("Group%1").arg(NextGroupIndex()));
    group->setExclusive(true);
    // The value is the position of the button that is down; with none down SaveItem writes
    // nothing.
    NewSpeedButtons(Row, Column, Images, Hints, group);
}

// Each line of Items has the form "sign=text": the text is shown and the sign is stored. "A=Red"
// shows "Red" and stores "A".
void TCfgUniFrm::ComboList(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           const QStringList& Items, int Width, const QString& Default)
{
    AddItem(cutComboList, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* combo = NewControl<TcrComboBox>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    QStringList& signs = FParams[Row][Column].Signs;
    for (const QString& line : Items) {
        // The first equals sign divides the line, so "X=a=b" shows "a=b". A line without one still
        // adds an entry, with the whole line as its sign and no text, which keeps Signs and the
        // entries of the box at equal positions.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        signs.append(eq < 0 ? line : line.left(eq));
        combo->addItem(eq < 0 ? QString() : line.mid(eq + 1));
    }
    combo->resize(Width, combo->sizeHint().height());
    const int n = Row * 2 + Column;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::ComboEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           const TCfgOnComboEdit& OnEdit, int Width, const QString& Default, bool AllowUserInput)
{
    AddItem(cutComboEdit, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // OnEdit may be empty; the button then does nothing.
    FParams[Row][Column].OnComboEdit = OnEdit;
    NewButtonEdit(Row, Column, Hint, Width, AllowUserInput, [this, Row, Column] { ComboEditButtonClick(Row, Column); });
}

void TCfgUniFrm::CodeEdit(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          const TCfgOnCodeShow& OnShow, const TCfgOnCodeEdit& OnEdit, int Width, int64_t Default)
{
    // LoadItem reads this back with toLongLong. The explicit qint64 gives the variant that type
    // even where int64_t is a different integer type.
    AddItem(cutCodeEdit, Row, Column, WindowTextColor(), QVariant::fromValue<qint64>(Default), Caption, Name, Hint);
    FParams[Row][Column].OnCodeShow = OnShow;
    FParams[Row][Column].OnCodeEdit = OnEdit;
    // No typing here: the text is only a rendering of CodeValue, and typed text would not reach
    // the number that is saved.
    NewButtonEdit(Row, Column, Hint, Width, false, [this, Row, Column] { CodeEditButtonClick(Row, Column); });
}

void TCfgUniFrm::CheckGroup(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            const QStringList& Items, const QStringList& Signs, const QString& Default)
{
    AddItem(cutCheckGroup, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // Signs runs parallel to Items: the sign at position k is stored when box k is checked, and
    // the stored text is a list such as "A, C".
    FParams[Row][Column].Signs = Signs;
    const int n = Row * 2 + Column;
    for (int k = 0; k < Items.size(); ++k) {
        auto* box = NewControl<TcrCheckBox>(
            ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('_') + QString::number(k), Row, Column, Hint);
        box->setText(Items[k]);
        connect(box, &QCheckBox::stateChanged, this, [this, n] { ItemChange(n); });
    }
}

void TCfgUniFrm::GroupButtons(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const QList<int>& Images, const QStringList& Signs, const QStringList& Hints,
                              const QString& Default)
{
    AddItem(cutGroupButtons, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // Stored like a check group, as the signs of the pressed buttons joined by commas.
    FParams[Row][Column].Signs = Signs;
    // Each button is a group of its own and toggles by itself.
    NewSpeedButtons(Row, Column, Images, Hints, nullptr);
}

void TCfgUniFrm::Float(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                       double Min, double Max, double Increment, int DecimalPlaces, int Width, const QString& Units,
                       double Default)
{
    AddItem(cutFloat, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // The number of decimals is forced into 0 to 18, so -1 becomes 0 and 25 becomes 18. An
    // Increment of 0 gives an edit without spin buttons.
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
              {ntFloat, std::clamp(DecimalPlaces, 0, 18), Min, Max, Increment, Width, Qt::AlignLeft});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column), Row, Column, Units, Hint);
}

void TCfgUniFrm::Numeric(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         int Min, int Max, int Increment, int Width, const QString& Units, int Default)
{
    AddItem(cutNumeric, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    // Uses the same editor as Float with no decimals; SaveItem rounds its value to an integer
    // before writing it.
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
              {ntInteger, 0, Min, Max, double(Increment), Width, Qt::AlignLeft});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column), Row, Column, Units, Hint);
}

void TCfgUniFrm::Date(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int Width, TDateTime Default)
{
    AddItem(cutDate, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* edit = NewControl<TcrDateEdit>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    edit->resize(Width, edit->sizeHint().height());
    const int n = Row * 2 + Column;
    // Follows the text, so partly typed dates count as a change as well.
    connect(edit, &QLineEdit::textChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::Text(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int TextLength, int Width, bool Password, const QString& Default)
{
    AddItem(cutText, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* edit = NewControl<TcrEdit>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    edit->SetMaxLength(TextLength);
    if (Password) {
        // Makes LoadItem and SaveItem pass the stored text through the password cipher, so it must
        // agree with the echo mode set here.
        FParams[Row][Column].Secret = true;
        edit->setEchoMode(QLineEdit::Password);
        // The character code 42 is the asterisk, shown in place of the style's usual dot.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    edit->resize(Width, edit->sizeHint().height());
    const int n = Row * 2 + Column;
    connect(edit, &QLineEdit::textChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::Memo(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                      int TextLength, int Width, int Height, const QString& Default)
{
    AddItem(cutMemo, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* memo = NewControl<TcrMemo>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    memo->setProperty("MaxLength", TextLength);
    memo->resize(Width, Height);
    const int n = Row * 2 + Column;
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, TextLength, n] {
        // The limit applies to typing, as in the single-line edits.
        if (TextLength > 0 && !FUpdate && memo->toPlainText().size() > TextLength) {
            // Replacing the text would emit textChanged again and enter this handler a second
            // time. The block covers just the trimming; the change is reported below.
            const QSignalBlocker block(memo);
            memo->setPlainText(memo->toPlainText().left(TextLength));
            // Setting the text puts the cursor at the start, where further typing would go.
            memo->moveCursor(QTextCursor::End);
        }
        ItemChange(n);
    });
    // A memo lower on the page than its own height must not cut the rows
    // above it off.
    FMaxHeight = std::max(FMaxHeight, Height);
}

void TCfgUniFrm::MapSize(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         TCfgMapSizeRange Range, const TMapSize& Default)
{
    // Kept as text, as LoadItem expects; MapSizeToStr and StrToMapSize are the two directions.
    AddItem(cutMapSize, Row, Column, WindowTextColor(), TMapCfgStorage::MapSizeToStr(Default), Caption, Name, Hint);
    // The limits passed below are provisional. MapSizeUnitClick sets the lower one from this
    // range, and the decimals from the unit.
    FParams[Row][Column].MapSizeRange = Range;
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
              {ntFloat, 2, -1000000, 1000000, 1, 70, Qt::AlignRight});
    auto* units =
        NewControl<TcrComboBox>(ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('b'), Row, Column, Hint);
    // The order of the units is the storage order: the box index is cast directly to and from
    // TMapUnit.
    for (const QString& unit : MapUnitNames)
        units->addItem(unit);
    units->resize(80, units->sizeHint().height());
    connect(units, &QComboBox::currentIndexChanged, this, [this, Row, Column] { MapSizeUnitClick(Row, Column); });
}

void TCfgUniFrm::McColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         uint32_t Default, bool EnableOpacity)
{
    AddItem(cutGpColor, Row, Column, WindowTextColor(), QVariant::fromValue<uint>(Default), Caption, Name, Hint);
    auto* picker =
        NewControl<TColorPickerButton>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    // The click opens the colour dialog of the page; the picker's own changes go straight to
    // ItemChange.
    picker->OnClick = [this, Row, Column](QObject*) { ColorPickerButtonClick(Row, Column); };
    const int n = Row * 2 + Column;
    picker->OnChange = [this, n](QObject*) { ItemChange(n); };
    // Without the opacity edit LoadItem skips the alpha part of the stored value, and SaveItem
    // writes it as 255, fully opaque.
    if (!EnableOpacity)
        return;
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('b'), Row, Column, Hint,
              {ntInteger, 0, 0, 100, 10, 70, Qt::AlignRight});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column), Row, Column, QStringLiteral("%"), Hint);
}

void TCfgUniFrm::HatchStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                            TMCHatchStyle Default)
{
    AddItem(cutHatchStyle, Row, Column, WindowTextColor(), int(Default), Caption, Name, Hint);
    // The address is passed, not the function, so that a sample painter set after the page was
    // built is still found.
    AddStyleCombo(Row, Column, Hint, &HatchStyleSample, 24);
}

void TCfgUniFrm::DashStyle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           TMCDashStyle Default)
{
    AddItem(cutDashStyle, Row, Column, WindowTextColor(), int(Default), Caption, Name, Hint);
    AddStyleCombo(Row, Column, Hint, &DashStyleSample, 17);
}

// Does by hand what NewControl does for the others, because this box needs the painter in its
// constructor.
void TCfgUniFrm::AddStyleCombo(int Row, int Column, const QString& Hint, const TStyleSamplePainter* Painter,
                               int Count)
{
    const QString name = ControlName(QStringLiteral("ED"), Row, Column);
    auto* box = new TStyleComboBox(this, Painter);
    box->setObjectName(name);
    box->setProperty(TagProperty, Row * 2 + Column);
    box->setToolTip(Hint);
    box->show();
    FControls.insert(name.toLower(), box);
    // The entries are numbered from 1, but the index from 0 is what is stored: the entry "5" is
    // stored as 4.
    for (int i = 1; i <= Count; ++i)
        box->addItem(QString::number(i));
    box->resize(110, box->sizeHint().height());
    const int n = Row * 2 + Column;
    connect(box, &QComboBox::currentIndexChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const TPalette& Palette, TPaletteColor Default)
{
    // The palette is copied into the closure, so the caller's object may go away. LoadItem then
    // asks for it in the same way as for a palette that changes.
    PaletteColor(Row, Column, Name, Caption, Hint, TGetPalette([Palette] { return Palette; }), Default);
}

void TCfgUniFrm::PaletteColor(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                              const TGetPalette& GetPalette, TPaletteColor Default)
{
    AddItem(cutPaletteColor, Row, Column, WindowTextColor(), int(Default), Caption, Name, Hint);
    FParams[Row][Column].GetPalette = GetPalette;
    // The edit and the button show the same index and follow each other through PaletteIndexChange
    // and PaletteButtonChange. Notify is false because PaletteIndexChange marks the item itself.
    // The limit of 255 holds until LoadItem knows the size of the palette.
    TcrNumericEdit* spin = NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
                                     {ntInteger, 0, 0, 255, 1, 50, Qt::AlignRight}, false);
    connect(spin, &QLineEdit::textChanged, this, [this, Row, Column] { PaletteIndexChange(Row, Column); });
    auto* button = NewControl<TColorPaletteButton>(ControlName(QStringLiteral("ED"), Row, Column) + QLatin1Char('b'),
                                                   Row, Column, Hint);
    button->OnChange = [this, Row, Column](QObject*) { PaletteButtonChange(Row, Column); };
}

void TCfgUniFrm::Opacity(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                         TOpacity Default)
{
    AddItem(cutOpacity, Row, Column, WindowTextColor(), int(Default), Caption, Name, Hint);
    // The user sees percent while the storage holds 0 to 255; LoadItem and SaveItem convert.
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
              {ntInteger, 0, 0, 100, 10, 60, Qt::AlignLeft});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column), Row, Column, QStringLiteral("%"), Hint);
}

void TCfgUniFrm::MapAngle(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          float Default)
{
    AddItem(cutMapAngle, Row, Column, WindowTextColor(), double(Default), Caption, Name, Hint);
    // Edited in degrees; the default and the stored value are in radians.
    NewNumber(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint,
              {ntFloat, 1, 0, 360, 5, 60, Qt::AlignLeft});
    NewLabel(ControlName(QStringLiteral("LB"), Row, Column), Row, Column, QStringLiteral("°"), Hint);
}

void TCfgUniFrm::FontName(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                          const QString& Default)
{
    AddItem(cutFontName, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    auto* combo = NewControl<TcrComboBox>(ControlName(QStringLiteral("ED"), Row, Column), Row, Column, Hint);
    // The box offers just the fonts of this machine, and the value is stored by name, so the order
    // of the list does not matter to the storage.
    combo->addItems(ScreenFontNames());
    combo->resize(200, combo->sizeHint().height());
    const int n = Row * 2 + Column;
    connect(combo, &QComboBox::currentIndexChanged, this, [this, n] { ItemChange(n); });
}

void TCfgUniFrm::Directory(int Row, int Column, const QString& Name, const QString& Caption, const QString& Hint,
                           int Width, const QString& Default)
{
    AddItem(cutDirectory, Row, Column, WindowTextColor(), Default, Caption, Name, Hint);
    TcrComboEdit* edit =
        NewButtonEdit(Row, Column, Hint, Width, false, [this, Row, Column] { DirectoryButtonClick(Row, Column); });
    QFont font = edit->font();
    font.setPointSize(9);
    edit->setFont(font);
}

// ---- layout -------------------------------------------------------------------

void TCfgUniFrm::PlaceControl(int Row, int Column, int Left, int Top)
{
    if (QWidget* editor = FindControl(ControlName(QStringLiteral("ED"), Row, Column)))
        editor->move(Left, Top);
}

// Runs the handler that declares the items, then lays them out. The two steps cannot be merged,
// because a column's editors line up behind its widest caption, known only after the last
// declaration.
void TCfgUniFrm::Activate()
{
    // Declaring and configuring the controls emits change signals; none of them may mark an item.
    FUpdate = true;
    HeadPnl->setText(GetCaption());
    // Must come before the base call, whose handler makes the AddItem calls that widen these
    // values.
    FTab = {0, 0};
    TCfgFrame::Activate();
    resize(width(), FMaxHeight);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            const TCfgUniItem& item = FParams[row][column];
            if (item.UniType == cutNone)
                continue;
            const int x = column * (width() / 2);
            // With a widest caption of 120 the editors start at 120 + 35 = 155 from the column's
            // edge; captions begin at 28, so 7 pixels stay free behind the widest. With a widest
            // caption of 250 the cap gives 180 + 35 = 215 for the column, and the wide caption
            // alone moves its editor to 285.
            int w = std::min(FTab[column], CaptionCap);
            if (auto* caption = qobject_cast<QLabel*>(FindControl(ControlName(QStringLiteral("CPT"), row, column))))
                w = std::max(caption->width(), w);
            const int left = x + w + EditorGap;
            const int top = row * RowHeight + FirstRowTop - EditorRaise;
            // Places the plain "ED" editor. Items made of numbered options have no control of that
            // name, so for them this does nothing and the switch below places the options.
            PlaceControl(row, column, left, top);
            // Moves a further control relative to the editor's position; a name that does not
            // exist is passed over, as for a colour without opacity.
            auto place = [&](const QString& Name, int Dx, int Dy) {
                if (QWidget* control = FindControl(Name))
                    control->move(left + Dx, top + Dy);
            };
            const QString ed = ControlName(QStringLiteral("ED"), row, column);
            const QString lb = ControlName(QStringLiteral("LB"), row, column);
            switch (item.UniType) {
            case cutCheck:
            case cutWindowCheck:
                // A check box stands level with the caption, not raised like the taller edits.
                FindControl(ed)->move(left, row * RowHeight + FirstRowTop);
                break;
            case cutScaleRange:
                // The lower limit is 65 wide, so the dash starts 5 pixels behind it and the upper
                // limit follows at 85.
                place(lb + QLatin1Char('b'), 70, 3);
                place(ed + QLatin1Char('b'), 85, 0);
                break;
            case cutRadio:
            case cutCheckGroup: {
                // Room beside the text for the mark of the radio button or check box.
                const int extra = item.UniType == cutRadio ? 22 : 25;
                int offset = 0;
                for (QAbstractButton* option : Options<QAbstractButton>(row, column)) {
                    const int optionWidth = option->fontMetrics().horizontalAdvance(option->text()) + extra;
                    option->setGeometry(x + FTab[column] + 40 + offset, row * RowHeight + FirstRowTop, optionWidth,
                                        option->sizeHint().height());
                    // The options run in one line with 5 pixels between them: a radio text 40 wide
                    // takes 62, and the next option starts 67 further right.
                    offset += optionWidth + 5;
                }
                break;
            }
            case cutFloat:
            case cutNumeric:
                // The width is chosen by the page, so the units are placed from the real width of
                // the editor.
                place(lb, FindControl(ed)->width() + 5, 3);
                break;
            case cutMapSize:
                place(ed + QLatin1Char('b'), 80, 0);
                break;
            case cutGpColor:
                place(ed + QLatin1Char('b'), 50, 0);
                place(lb, 105, 3);
                break;
            case cutPaletteColor:
                place(ed + QLatin1Char('b'), 55, 0);
                break;
            case cutOpacity:
            case cutMapAngle:
                place(lb, 65, 3);
                break;
            case cutComboButtons:
            case cutGroupButtons: {
                const QList<QToolButton*> buttons = Options<QToolButton>(row, column);
                for (int k = 0; k < buttons.size(); ++k)
                    buttons[k]->move(left + k * SpeedButtonStep, top);
                break;
            }
            default:
                break;
            }
        }
    }
    FUpdate = false;
}

// ---- values -------------------------------------------------------------------

int TCfgUniFrm::WindowCheckState(int Row, int Column) const
{
    // Returns 0 when the item is off in all windows, 1 when it is on in all and 2 for a mixture,
    // which is shown grayed.
    const TWindowCheck& w = FParams[Row][Column].WinCheck;
    const int on = int(std::count(w.begin(), w.end(), true));
    return on == 0 ? 0 : on == int(w.size()) ? 1 : 2;
}

// Reads one item from Cfg, with the item's default for a missing key, and shows it. Stored is true
// from Load and false from Default, and matters to window checks alone. Whether the change counts
// as an edit is decided by the caller through FUpdate.
void TCfgUniFrm::LoadItem(const IMapCfgStoragePtr& Cfg, int Row, int Column, bool Stored)
{
    TCfgUniItem& item = FParams[Row][Column];
    const QString section = GetSection();
    const QString& name = item.Name;
    const QString ed = ControlName(QStringLiteral("ED"), Row, Column);
    QWidget* editor = FindControl(ed);
    // Null for the kinds with a single editor; of the cases below that use it, the colour is the
    // one where it is optional.
    QWidget* second = FindControl(ed + QLatin1Char('b'));
    switch (item.UniType) {
    case cutNone:
        break;
    case cutCheck:
        static_cast<QCheckBox*>(editor)->setChecked(Cfg->ReadBoolean(section, name, item.Default.toBool()));
        break;
    case cutWindowCheck: {
        // The choices of the separate windows are kept here, because the box cannot show which of
        // them are on.
        item.WinCheck = Cfg->ReadMapWindowCheck(section, name, item.Default.toBool());
        int state = WindowCheckState(Row, Column);
        if (Stored) {
            // On Load a key that is not stored is shown grayed instead of as its default; Default
            // shows the real state.
            const bool exists = Cfg->KeyExists(section, name);
            Indicator(Row, Column)->SetEquivalent(exists);
            if (!exists)
                state = 2;
        }
        static_cast<QCheckBox*>(editor)->setCheckState(state == 0   ? Qt::Unchecked
                                                       : state == 1 ? Qt::Checked
                                                                    : Qt::PartiallyChecked);
        break;
    }
    case cutScaleRange: {
        const TMapScaleRange range =
            Cfg->ReadMapScaleRange(section, name, StrToScaleRange(item.Default.toString()));
        static_cast<TcrNumericEdit*>(editor)->SetValue(range.Min);
        static_cast<TcrNumericEdit*>(second)->SetValue(range.Max);
        break;
    }
    case cutRadio: {
        const int v = Cfg->ReadInteger(section, name, item.Default.toInt());
        // A value that matches no position leaves all options released.
        SetDownStates(Options<QAbstractButton>(Row, Column), [v](int k) { return k == v; });
        break;
    }
    case cutCombo:
    case cutHatchStyle:
    case cutDashStyle: {
        auto* combo = static_cast<QComboBox*>(editor);
        // The two style kinds are stored as a byte, a plain combo as an integer; SaveItem makes
        // the same distinction.
        const int v = item.UniType == cutCombo ? Cfg->ReadInteger(section, name, item.Default.toInt())
                                               : Cfg->ReadByte(section, name, uint8_t(item.Default.toInt()));
        // A value outside the list clears the selection instead of picking a wrong entry.
        combo->setCurrentIndex(v >= 0 && v < combo->count() ? v : -1);
        break;
    }
    case cutComboEdit:
    case cutText:
    case cutDirectory:
        if (item.Secret) {
            // Read with an empty fallback, because the default is plain text and must not go
            // through the deciphering.
            const QString stored = Cfg->ReadString(section, name, QString());
            static_cast<QLineEdit*>(editor)->setText(stored.isEmpty() ? item.Default.toString()
                                                                      : DecipherStoredPassword(stored));
        } else {
            static_cast<QLineEdit*>(editor)->setText(Cfg->ReadString(section, name, item.Default.toString()));
        }
        break;
    case cutCodeEdit:
        // The number is kept in the item and saved from there; the edit gets only its readable
        // form, or the digits when the page gave no function for it.
        item.CodeValue = Cfg->ReadInt64(section, name, item.Default.toLongLong());
        static_cast<QLineEdit*>(editor)->setText(item.OnCodeShow ? item.OnCodeShow(item.CodeValue)
                                                                 : QString::number(item.CodeValue));
        break;
    case cutCheckGroup: {
        // Turns the stored list of signs into positions: with the signs A, B, C the text "A, C"
        // gives 0 and 2.
        const QList<int> set = NamePositions(Cfg->ReadString(section, name, item.Default.toString()), item.Signs,
                                             QStringLiteral(", "));
        SetDownStates(Options<QAbstractButton>(Row, Column), [&](int k) { return set.contains(k); });
        break;
    }
    case cutFloat:
        static_cast<TcrNumericEdit*>(editor)->SetValue(Cfg->ReadFloat(section, name, item.Default.toDouble()));
        break;
    case cutNumeric:
        static_cast<TcrNumericEdit*>(editor)->SetValue(Cfg->ReadInteger(section, name, item.Default.toInt()));
        break;
    case cutMapSize: {
        const TMapSize size =
            Cfg->ReadMapSize(section, name, TMapCfgStorage::StrToMapSize(item.Default.toString()));
        auto* units = static_cast<QComboBox*>(second);
        {
            // The unit handling runs once, whether or not the index moves.
            const QSignalBlocker block(units);
            // Assumes that the numeric value of a unit is its position in the box, as MapSize
            // filled it.
            units->setCurrentIndex(int(size.Units));
        }
        // Sets the decimals and the lower limit for the new unit, and therefore has to run before
        // the value is set. From Default, where FUpdate is clear, it also marks the item as
        // changed.
        MapSizeUnitClick(Row, Column);
        static_cast<TcrNumericEdit*>(editor)->SetValue(size.Size);
        break;
    }
    case cutGpColor: {
        // The stored number has alpha, red, green and blue from the highest byte down. 0x80FF8000
        // gives red 255, green 128 and blue 0, and its alpha of 128 shows as 50 percent.
        const uint32_t c = Cfg->ReadLongWord(section, name, item.Default.toUInt());
        auto* picker = static_cast<TColorPickerButton*>(editor);
        picker->SetColor(RGB(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)));
        if (second)
            static_cast<TcrNumericEdit*>(second)->SetValue(RoundEven((c >> 24) * 100.0 / 255.0));
        break;
    }
    case cutPaletteColor: {
        // Asked for anew at each load, so a palette that has changed since is shown as it is now.
        const TPalette palette = item.GetPalette ? item.GetPalette() : TPalette();
        auto* button = static_cast<TColorPaletteButton*>(second);
        auto* spin = static_cast<TcrNumericEdit*>(editor);
        // Load has set the flag already and Default has not, so the old value is restored instead
        // of simply clearing it.
        const bool update = FUpdate;
        FUpdate = true;
        button->SetPaletteCount(int(palette.size()));
        for (int i = 0; i < palette.size(); ++i) {
            button->SetPaletteColor(i, palette[i].Color);
            button->SetPaletteName(i, palette[i].Name);
        }
        button->SetColumnCount(8);
        // The highest index is one less than the size: 16 colours allow 0 to 15. An empty palette
        // allows only 0.
        spin->SetMaxValue(palette.isEmpty() ? 0 : int(palette.size()) - 1);
        FUpdate = update;
        const int v = Cfg->ReadInteger(section, name, item.Default.toInt());
        // Runs under the caller's flag, so that on Default a changed index marks the item through
        // PaletteIndexChange.
        spin->SetValue(v);
        FUpdate = true;
        // On Load PaletteIndexChange returns early and does not move the button, so the button is
        // set here. The flag stops its own change handler from reporting back.
        button->SetColorIndex(v);
        FUpdate = update;
        break;
    }
    case cutOpacity: {
        const int v = Cfg->ReadInteger(section, name, item.Default.toInt());
        // A stored 128 is 50.2 percent and shows as 50; saving 50 gives 127.5, which rounds to the
        // even 128 again.
        static_cast<TcrNumericEdit*>(editor)->SetValue(RoundEven(v * 100.0 / 255.0));
        break;
    }
    case cutMapAngle:
        static_cast<TcrNumericEdit*>(editor)->SetValue(Cfg->ReadFloat(section, name, item.Default.toDouble()) * 180.0 /
                                                       std::numbers::pi);
        break;
    case cutFontName: {
        auto* combo = static_cast<QComboBox*>(editor);
        const int index = combo->findText(Cfg->ReadString(section, name, item.Default.toString()));
        // A font that is not installed here shows as the first of the list. It replaces the stored
        // name only if the item is marked as changed and saved.
        combo->setCurrentIndex(index < 0 ? 0 : index);
        break;
    }
    case cutComboButtons: {
        const int v = Cfg->ReadInteger(section, name, item.Default.toInt());
        SetDownStates(Options<QAbstractButton>(Row, Column), [v](int k) { return k == v; });
        break;
    }
    case cutComboList: {
        const QString text = Cfg->ReadString(section, name, item.Default.toString());
        // The comparison ignores case, and with equal signs the last one wins. A text that is no
        // sign of the list leaves the box without a selection.
        int index = -1;
        for (int k = 0; k < item.Signs.size(); ++k)
            if (QString::compare(item.Signs[k], text, Qt::CaseInsensitive) == 0)
                index = k;
        static_cast<QComboBox*>(editor)->setCurrentIndex(index);
        break;
    }
    case cutGroupButtons: {
        const QList<int> set = NamePositions(Cfg->ReadString(section, name, item.Default.toString()), item.Signs,
                                             QStringLiteral(", "));
        SetDownStates(Options<QAbstractButton>(Row, Column), [&](int k) { return set.contains(k); });
        break;
    }
    case cutDate:
        static_cast<TcrDateEdit*>(editor)->SetDate(Cfg->ReadDate(section, name, item.Default.toDouble()));
        break;
    case cutMemo: {
        item.MemoStored = Cfg->ReadString(section, name, item.Default.toString());
        // Both forms are kept, so that SaveItem can tell whether the user edited the text and can
        // otherwise write the stored one back unaltered.
        item.MemoShown = MemoLinesText(item.MemoStored);
        static_cast<QPlainTextEdit*>(editor)->setPlainText(item.MemoShown);
        break;
    }
    }
}

// The counterpart of LoadItem: each kind must be written in the form and type in which it is read
// there. Save calls it for items marked as changed, so it does not ask whether a value differs.
void TCfgUniFrm::SaveItem(const IMapCfgStoragePtr& Cfg, int Row, int Column)
{
    const TCfgUniItem& item = FParams[Row][Column];
    const QString section = GetSection();
    const QString& name = item.Name;
    const QString ed = ControlName(QStringLiteral("ED"), Row, Column);
    QWidget* editor = FindControl(ed);
    QWidget* second = FindControl(ed + QLatin1Char('b'));
    switch (item.UniType) {
    case cutNone:
        break;
    case cutCheck:
        Cfg->WriteBoolean(section, name, static_cast<QCheckBox*>(editor)->isChecked());
        break;
    case cutWindowCheck:
        // Writes the separate choices, not the state of the box, so a mixture shown grayed is
        // preserved.
        Cfg->WriteMapWindowCheck(section, name, item.WinCheck);
        break;
    case cutScaleRange:
        Cfg->WriteMapScaleRange(section, name,
                                {static_cast<TcrNumericEdit*>(editor)->AsDouble(),
                                 static_cast<TcrNumericEdit*>(second)->AsDouble()});
        break;
    case cutRadio: {
        const QList<QAbstractButton*> options = Options<QAbstractButton>(Row, Column);
        // With nothing chosen the number of options is stored, for three options a 3. It matches
        // no position, so loading it shows no choice again.
        int v = int(options.size());
        for (int k = 0; k < options.size(); ++k)
            if (options[k]->isChecked()) {
                v = k;
                break;
            }
        Cfg->WriteInteger(section, name, v);
        break;
    }
    case cutCombo:
        Cfg->WriteInteger(section, name, static_cast<QComboBox*>(editor)->currentIndex());
        break;
    case cutHatchStyle:
    case cutDashStyle: {
        // Without a selection there is no index that fits a byte, so the stored value is left
        // alone.
        const int index = static_cast<QComboBox*>(editor)->currentIndex();
        if (index >= 0)
            Cfg->WriteByte(section, name, uint8_t(index));
        break;
    }
    case cutComboEdit:
    case cutText:
    case cutDirectory:
        Cfg->WriteString(section, name,
                         item.Secret ? EncipherStoredPassword(static_cast<QLineEdit*>(editor)->text())
                                     : static_cast<QLineEdit*>(editor)->text());
        break;
    case cutCodeEdit:
        // The text of the edit is not parsed; CodeValue was set by LoadItem or by the button's
        // handler.
        Cfg->WriteInt64(section, name, item.CodeValue);
        break;
    case cutCheckGroup:
    case cutGroupButtons: {
        // The signs are joined in the order of the options, whatever order was stored before. With
        // nothing checked an empty text is written.
        QStringList names;
        const QList<QAbstractButton*> options = Options<QAbstractButton>(Row, Column);
        // A checked option without a name has nothing to store.
        for (int k = 0; k < options.size() && k < item.Signs.size(); ++k)
            if (options[k]->isChecked())
                names.append(item.Signs[k]);
        Cfg->WriteString(section, name, names.join(QStringLiteral(", ")));
        break;
    }
    case cutFloat:
        Cfg->WriteFloat(section, name, static_cast<TcrNumericEdit*>(editor)->AsDouble());
        break;
    case cutNumeric:
        Cfg->WriteInteger(section, name, RoundEven(static_cast<TcrNumericEdit*>(editor)->AsDouble()));
        break;
    case cutMapSize:
        // A unit box without a selection counts as unit 0, as it does in MapSizeUnitClick.
        Cfg->WriteMapSize(section, name,
                          {static_cast<TcrNumericEdit*>(editor)->AsDouble(),
                           TMapUnit(std::max(0, static_cast<QComboBox*>(second)->currentIndex()))});
        break;
    case cutGpColor: {
        TColor color = static_cast<TColorPickerButton*>(editor)->Color();
        // A system colour is a reference to a setting rather than red, green and blue, so it is
        // resolved before its bytes are taken apart.
        if (IsSystemColor(color))
            color = ColorToRGB(color);
        // 50 percent gives 127.5, rounded to the even 128; an item without an opacity edit is
        // stored opaque.
        const uint32_t alpha =
            second ? uint32_t(RoundEven(255.0 * static_cast<TcrNumericEdit*>(second)->AsDouble() / 100.0)) : 255u;
        // The control's colour has red in the lowest byte and the stored one has blue there, so
        // red and blue change places while green stays.
        const uint32_t value =
            (alpha << 24) | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
        Cfg->WriteLongWord(section, name, value);
        break;
    }
    case cutPaletteColor:
        Cfg->WriteInteger(section, name, static_cast<TcrNumericEdit*>(editor)->AsInteger());
        break;
    case cutOpacity:
        // The reverse of the conversion in LoadItem: 100 percent is stored as 255.
        Cfg->WriteInteger(section, name, RoundEven(255.0 * static_cast<TcrNumericEdit*>(editor)->AsDouble() / 100.0));
        break;
    case cutMapAngle:
        // Back to radians: 90 degrees are stored as about 1.5708.
        Cfg->WriteFloat(section, name, std::numbers::pi * static_cast<TcrNumericEdit*>(editor)->AsDouble() / 180.0);
        break;
    case cutFontName:
        Cfg->WriteString(section, name, static_cast<QComboBox*>(editor)->currentText());
        break;
    case cutComboButtons: {
        const QList<QAbstractButton*> options = Options<QAbstractButton>(Row, Column);
        // With no button down nothing is written, and the stored value stays.
        for (int k = 0; k < options.size(); ++k)
            if (options[k]->isChecked())
                Cfg->WriteInteger(section, name, k);
        break;
    }
    case cutComboList: {
        const int index = static_cast<QComboBox*>(editor)->currentIndex();
        // Without a selection there is no name of the list to store.
        if (index >= 0 && index < item.Signs.size())
            Cfg->WriteString(section, name, item.Signs[index]);
        break;
    }
    case cutDate:
        Cfg->WriteDate(section, name, static_cast<TcrDateEdit*>(editor)->Date());
        break;
    case cutMemo: {
        const QString shown = static_cast<QPlainTextEdit*>(editor)->toPlainText();
        // An unedited memo is written exactly as it was read, with its own line breaks. The null
        // test excludes a memo that has no loaded text to go back to.
        if (shown == item.MemoShown && !item.MemoShown.isNull()) {
            Cfg->WriteString(section, name, item.MemoStored);
            break;
        }
        QString text;
        // Every line gets a closing break, the last one too: "a\nb" is stored as "a\r\nb\r\n".
        // MemoLinesText takes that last break off again, so no empty line is added by loading and
        // saving.
        for (const QString& line : shown.split(QLatin1Char('\n')))
            text += line + QStringLiteral("\r\n");
        Cfg->WriteString(section, name, text);
        break;
    }
    }
}

void TCfgUniFrm::Load(const IMapCfgStoragePtr& Cfg)
{
    // Filling the controls emits their change signals; with the flag set they do not mark the
    // items as edited.
    FUpdate = true;
    try {
        ForEachItem([&](int row, int column) {
            // Tells the indicator whether the storage holds the key itself or the value shown is
            // merely the default.
            Indicator(row, column)->SetEquivalent(Cfg->KeyExists(GetSection(), FParams[row][column].Name));
            LoadItem(Cfg, row, column, true);
        });
    } catch (...) {
        // If reading fails the flag must still be cleared, because otherwise all later edits on
        // the page would be ignored and not saved.
        FUpdate = false;
        throw;
    }
    FUpdate = false;
}

// Shows the values of Cfg for the items whose indicator is enabled. Unlike in Load, FUpdate is not
// set, so a control whose value moves marks its item as changed and Save will write it.
void TCfgUniFrm::Default(const IMapCfgStoragePtr& Cfg)
{
    ForEachItem([&](int row, int column) {
        if (Indicator(row, column)->Enabled())
            LoadItem(Cfg, row, column, false);
    });
}

void TCfgUniFrm::Select()
{
    ForEachItem([&](int row, int column) {
        TValueState* indicator = Indicator(row, column);
        // Marks the item without touching its value, so that the next Save writes it even if
        // nobody edited it.
        if (indicator->Enabled())
            indicator->SetChanged(true);
    });
}

void TCfgUniFrm::Save(const IMapCfgStoragePtr& Cfg)
{
    ForEachItem([&](int row, int column) {
        // Unmarked items are not written, so what the storage holds for them stays as it is.
        if (Indicator(row, column)->Changed())
            SaveItem(Cfg, row, column);
    });
}

// Checks the scale ranges, the one kind of item with a condition between two editors. The loop
// does not stop at a failure, so with several bad ranges Focus names the lower limit of the last
// one.
bool TCfgUniFrm::Validate(QWidget*& Focus, QString& Msg)
{
    bool result = true;
    ForEachItem([&](int row, int column) {
        if (FParams[row][column].UniType != cutScaleRange)
            return;
        auto* lower = static_cast<TcrNumericEdit*>(FindControl(ControlName(QStringLiteral("ED"), row, column)));
        auto* upper = static_cast<TcrNumericEdit*>(
            FindControl(ControlName(QStringLiteral("ED"), row, column) + QLatin1Char('b')));
        const double min = lower->AsDouble();
        // The lower limit must be really smaller: 5000 to 10000 passes, 5000 to 5000 fails, and
        // 5000 to 0 passes because its upper side is open.
        const double max = upper->AsDouble();
        // 0 leaves that side of the range open.
        if (min != 0 && max != 0 && !(min < max)) {
            Focus = lower;
            Msg = ScaleRangeMessage;
            result = false;
        }
    });
    return result;
}

// ---- change handling -------------------------------------------------------

void TCfgUniFrm::ItemChange(int n)
{
    // Set while code fills or configures the controls; such changes are not edits.
    if (FUpdate)
        return;
    // Splits the cell number again: 7 gives row 3 and column 1.
    if (TValueState* indicator = Indicator(n / 2, n % 2))
        indicator->SetChanged(true);
}

void TCfgUniFrm::WindowCheckClick(int Row, int Column)
{
    // During loading WinCheck has just been read; going on would overwrite a mixture with one
    // value for all windows.
    if (FUpdate)
        return;
    ItemChange(Row * 2 + Column);
    auto* box = static_cast<QCheckBox*>(FindControl(ControlName(QStringLiteral("ED"), Row, Column)));
    // The grayed state stands for the stored choice of some windows: it
    // keeps them instead of switching all four off.
    if (box->checkState() == Qt::PartiallyChecked)
        return;
    const bool v = box->checkState() == Qt::Checked;
    // A definite on or off applies to all windows at once and replaces a former mixture.
    FParams[Row][Column].WinCheck.fill(v);
    const int other = 1 - Column;
    // The neighbour may be a plain check or a window check. An empty cell or another kind of item
    // gives null and ends the linking.
    auto* otherBox = qobject_cast<QCheckBox*>(FindControl(ControlName(QStringLiteral("ED"), Row, other)));
    if (!otherBox)
        return;
    // The right column can be on only with the left: switching the left off switches the right
    // off, and switching the right on switches the left on. The neighbour's handler may run in
    // turn, but its state then meets neither condition, so the calls end there.
    if ((Column == 0 && !v) || (Column == 1 && v))
        otherBox->setCheckState(v ? Qt::Checked : Qt::Unchecked);
}

void TCfgUniFrm::ComboEditButtonClick(int Row, int Column)
{
    if (FUpdate)
        return;
    TCfgUniItem& item = FParams[Row][Column];
    auto* edit = static_cast<QLineEdit*>(FindControl(ControlName(QStringLiteral("ED"), Row, Column)));
    // The handler works on a copy; if it returns false, the edit keeps its text.
    QString text = edit->text();
    if (item.OnComboEdit && item.OnComboEdit(text)) {
        edit->setText(text);
        // Called explicitly because a text equal to the old one emits no signal, and a confirmed
        // choice counts as a change all the same.
        ItemChange(Row * 2 + Column);
    }
}

void TCfgUniFrm::CodeEditButtonClick(int Row, int Column)
{
    if (FUpdate)
        return;
    TCfgUniItem& item = FParams[Row][Column];
    auto* edit = static_cast<QLineEdit*>(FindControl(ControlName(QStringLiteral("ED"), Row, Column)));
    // Number and text are both passed as copies and taken over together, so a cancelled choice
    // cannot leave them different.
    int64_t code = item.CodeValue;
    QString text = edit->text();
    if (item.OnCodeEdit && item.OnCodeEdit(code, text)) {
        item.CodeValue = code;
        edit->setText(text);
        ItemChange(Row * 2 + Column);
    }
}

void TCfgUniFrm::DirectoryButtonClick(int Row, int Column)
{
    if (FUpdate || !SelectFolder)
        return;
    auto* edit = static_cast<QLineEdit*>(FindControl(ControlName(QStringLiteral("ED"), Row, Column)));
    const QString folder = SelectFolder(this, edit->text());
    // The edit's own signal marks the item, so choosing the same folder again changes nothing.
    if (!folder.isEmpty())
        edit->setText(folder);
}

// Adapts the number edit to the chosen unit. It runs when the user changes the unit and from
// LoadItem, where it must precede the value.
void TCfgUniFrm::MapSizeUnitClick(int Row, int Column)
{
    const QString ed = ControlName(QStringLiteral("ED"), Row, Column);
    auto* spin = static_cast<TcrSpinEdit*>(FindControl(ed));
    // No selection gives -1, which is treated as the first unit so that the tables below can be
    // indexed.
    const int unit = std::max(0, static_cast<QComboBox*>(FindControl(ed + QLatin1Char('b')))->currentIndex());
    static constexpr int Decimals[4] = {2, 1, 0, 1};
    // The smallest value above zero that the decimals of the unit can show: two decimals give
    // 0.01, none gives 1. It serves as the lower limit of sizes that must be positive.
    static constexpr double Steps[4] = {0.01, 0.1, 1, 0.1};
    // New decimals or limits may rewrite the text of the edit, which must not count as typing. The
    // old flag comes back afterwards, since LoadItem may call this with it set.
    const bool update = FUpdate;
    FUpdate = true;
    spin->SetDecimal(Decimals[unit & 3]);
    spin->SetIncrement(1);
    switch (FParams[Row][Column].MapSizeRange) {
    case msrUnlimited:
        // An invalid variant stands for no lower limit, so negative sizes can be entered.
        spin->SetMinValue(QVariant());
        break;
    case msrZeroPositive:
        spin->SetMinValue(0);
        break;
    case msrPositive:
        spin->SetMinValue(Steps[unit & 3]);
        break;
    }
    FUpdate = update;
    // The unit is part of the stored value, so a new unit marks the item even when the number
    // stays the same.
    ItemChange(Row * 2 + Column);
}

void TCfgUniFrm::PaletteIndexChange(int Row, int Column)
{
    if (FUpdate)
        return;
    const QString ed = ControlName(QStringLiteral("ED"), Row, Column);
    auto* spin = static_cast<TcrNumericEdit*>(FindControl(ed));
    // Setting the button's index could call PaletteButtonChange, which would write into the edit
    // the user is typing in.
    FUpdate = true;
    // The text is parsed directly, since it may be incomplete while the user types. If it is no
    // number the button keeps its colour, but the item is still marked.
    const QVariant v = spin->ParseText(spin->text());
    if (v.isValid())
        static_cast<TColorPaletteButton*>(FindControl(ed + QLatin1Char('b')))->SetColorIndex(v.toInt());
    FUpdate = false;
    ItemChange(Row * 2 + Column);
}

void TCfgUniFrm::PaletteButtonChange(int Row, int Column)
{
    if (FUpdate)
        return;
    const QString ed = ControlName(QStringLiteral("ED"), Row, Column);
    // The opposite direction of PaletteIndexChange, with the same flag to keep the edit from
    // answering the button.
    FUpdate = true;
    static_cast<TcrNumericEdit*>(FindControl(ed))->SetValue(
        static_cast<TColorPaletteButton*>(FindControl(ed + QLatin1Char('b')))->ColorIndex());
    FUpdate = false;
    ItemChange(Row * 2 + Column);
}

// Writes the custom colours as "ColorA=0000FF,ColorB=..." with red in the lowest byte, so that
// example is pure red. Sixteen at most are written, the letters A to P.
QString TCfgUniFrm::CustomColorsToText()
{
    QStringList parts;
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        const TColor value = RGB(c.red(), c.green(), c.blue());
        parts.append(QStringLiteral("Color") + QChar(u'A' + i) + QLatin1Char('=') +
                     QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0')).toUpper());
    }
    return parts.join(QLatin1Char(','));
}

void TCfgUniFrm::TextToCustomColors(const QString& Text)
{
    // The custom colours are shared by all colour dialogs of the program, so entries missing from
    // Text must not keep colours left from before.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    for (const QString& part : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // The key must be "Color" and one letter, six characters in all; other parts are skipped
        // and the rest is still read.
        const QString key = part.left(eq).trimmed();
        if (eq < 0 || key.size() != 6 || !key.startsWith(QStringLiteral("Color"), Qt::CaseInsensitive))
            continue;
        // The letter gives the position: "ColorB=00FF00" sets colour 1 to green. Other characters
        // fall outside the range tested below.
        const int index = key.at(5).toUpper().unicode() - u'A';
        bool ok = false;
        const uint value = part.mid(eq + 1).trimmed().toUInt(&ok, 16);
        if (ok && index >= 0 && index < QColorDialog::customCount())
            QColorDialog::setCustomColor(index, QColor(int(value & 0xFF), int((value >> 8) & 0xFF),
                                                       int((value >> 16) & 0xFF)));
    }
}

void TCfgUniFrm::ColorPickerButtonClick(int Row, int Column)
{
    if (FUpdate)
        return;
    // The custom colours belong to the user; without a configuration
    // manager they start empty and are not kept.
    const ICfgMgrPtr mgr = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr dyn = mgr ? mgr->GetDyn() : nullptr;
    // Done before the dialog is shown, so that it offers the user's colours; an empty text resets
    // them to white.
    TextToCustomColors(dyn ? dyn->ReadString(ColorDlgSection, CustomColorsIdent, QString()) : QString());
    // Made at the first click and used again for later ones; the page is its parent and frees it.
    if (!ColorDlg) {
        ColorDlg = new QColorDialog(this);
        ColorDlg->setObjectName(QStringLiteral("ColorDlg"));
    }
    auto* picker = static_cast<TColorPickerButton*>(FindControl(ControlName(QStringLiteral("ED"), Row, Column)));
    // The picker may hold a system colour, which has to be resolved before its bytes can be used
    // as red, green and blue.
    const TColor current = ColorToRGB(picker->Color());
    ColorDlg->setCurrentColor(QColor(int(current & 0xFF), int((current >> 8) & 0xFF), int((current >> 16) & 0xFF)));
    if (ExecColorDialog && ExecColorDialog(*ColorDlg)) {
        const QColor c = ColorDlg->currentColor();
        picker->SetColor(RGB(c.red(), c.green(), c.blue()));
        // Confirming counts as a change even when the same colour was chosen.
        ItemChange(Row * 2 + Column);
    }
    // Also after a cancelled dialog, because the user may have defined custom colours before
    // cancelling.
    if (dyn)
        dyn->WriteString(ColorDlgSection, CustomColorsIdent, CustomColorsToText());
}
