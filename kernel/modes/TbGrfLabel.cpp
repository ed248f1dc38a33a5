/*
 * The bar edits the text label handled by the running omGrfLabel mode: its text, its two offsets,
 * its rotation and whether it is shown. The label's values live in the mode, which each handler
 * looks up again through Running() before writing to it. UpdateControls carries the values the
 * other way, from the mode into the boxes, and raises FUpdated meanwhile so that its own writes
 * are not taken for user input. Placing goes through the graphic layer, while accepting and
 * cancelling go through the commands held by FCommands.
 */
#include "kernel/modes/TbGrfLabel.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/gui/MainFrame.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/modes/GrfLabelMode.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <cmath>
#include <numbers>

namespace {

// Rounded to two decimals and written in the Czech form.
QString Offset(double Value)
{
    // An offset of 2.346 becomes 234.6, then 235, and is shown as 2.35. Only the shown text is
    // rounded; the mode's own value keeps its precision.
    return FloatToStr(std::round(Value * 100) / 100);
}

} // namespace

const QString TTBGrfLabel::Category = QString::fromUtf8("Režimy\\Editace textové popisky");

// Items appear on the bar in the order they are added here, so each caption has to be added just
// before its box.
TTBGrfLabel::TTBGrfLabel(QWidget* Owner) : TMapToolBar(Owner)
{
    PlaceLabelBtn = NewItem(this, "PlaceLabelBtn", QString::fromUtf8("Umístění textové popisky"),
                            QString::fromUtf8("Umístění textové popisky"), Image);
    connect(PlaceLabelBtn, &QAction::triggered, this, [this] { A_GrfLabelExecute(); });
    A_GrfLabelShow = NewItem(TBActions, "A_GrfLabelShow", QStringLiteral("Zobrazovat"),
                             QString::fromUtf8("Zobrazovat/skrýt popisku"), 15);
    A_GrfLabelShow->setProperty("Category", Category);
    connect(A_GrfLabelShow, &QAction::triggered, this, [this] { A_GrfLabelShowExecute(); });
    ClearBtn = NewItem(this, "ClearBtn", QString::fromUtf8("Přesune popisku zpět do středu objektu"),
                       QString::fromUtf8("Přesune popisku zpět do středu objektu"), 39);
    connect(ClearBtn, &QAction::triggered, this, [this] { A_GrfLabelClearExecute(); });
    AcceptBtn = NewItem(this, "AcceptBtn", QString::fromUtf8("Potvrzení zadání popisky"),
                        QString::fromUtf8("Potvrzení zadání popisky"), 1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Cancel"), QString(), -1);
    // The kernel's commands accept and end the mode; the clearing is the
    // bar's own.
    FCommands.Connect(this, nullptr, AcceptBtn, CancelBtn);

    QToolBar* bar = ToolBar();
    bar->addAction(PlaceLabelBtn);
    const auto label = [bar](const char* Name, const QString& Caption) {
        auto* l = new QLabel(Caption, bar);
        l->setObjectName(QString::fromLatin1(Name));
        bar->addWidget(l);
    };
    label("TextLbl", QStringLiteral("Text"));
    // The text box goes right after its caption; its handlers are wired
    // once the bar is made (DoOnCreate).
    TextCmb = new TcrComboEdit(bar);
    TextCmb->setObjectName(QStringLiteral("TextCmb"));
    bar->addWidget(TextCmb);
    label("TBXLabelItem1", QStringLiteral(" dY "));
    DYEdi = new QLineEdit(bar);
    DYEdi->setObjectName(QStringLiteral("DYEdi"));
    DYEdi->setFixedWidth(70);
    bar->addWidget(DYEdi);
    label("TBXLabelItem2", QStringLiteral(" dX "));
    DXEdi = new QLineEdit(bar);
    DXEdi->setObjectName(QStringLiteral("DXEdi"));
    DXEdi->setFixedWidth(70);
    bar->addWidget(DXEdi);
    label("TBXLabelItem3", QString::fromUtf8("Natočení"));
    RotEdi = new TcrSpinEdit(bar);
    RotEdi->setObjectName(QStringLiteral("RotEdi"));
    RotEdi->SetNumberType(ntFloat);
    RotEdi->SetDecimal(1);
    RotEdi->SetIncrement(5);
    RotEdi->SetAllowUserInput(true);
    RotEdi->SetMinValue(-1000.0);
    RotEdi->SetMaxValue(1000.0);
    RotEdi->setFixedWidth(80);
    RotEdi->SetValue(0.0);
    bar->addWidget(RotEdi);
    bar->addAction(A_GrfLabelShow);
    bar->addAction(ClearBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem1"));
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);

    // An offset counts once confirmed: Enter or leaving the edit.
    for (QLineEdit* edit : {DYEdi, DXEdi})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished comes on Enter and again when the edit loses focus, even if nothing
            // was typed. The modified flag lets only typed text through, and clearing it first
            // keeps the same entry from being accepted twice. Without the test, merely leaving the
            // box would write the rounded display value back over the mode's exact offset. A
            // setText from UpdateControls also clears the flag, so refreshed text does not count
            // as an entry.
            if (edit->isModified()) {
                edit->setModified(false);
                AcceptOffset(edit, edit->text(), edit == DYEdi);
            }
        });
    for (QWidget* edit : std::initializer_list<QWidget*>{DYEdi, DXEdi, RotEdi})
        edit->installEventFilter(this);
    connect(RotEdi, &QLineEdit::editingFinished, this, [this] {
        // The same modified-flag test as for the offsets; FUpdated additionally shuts out signals
        // raised while UpdateControls sets the value.
        if (!FUpdated && RotEdi->isModified()) {
            RotEdi->setModified(false);
            RotEdiValueChange(RotEdi->AsDouble());
        }
    });
}

// Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it for Enter in the
// three numeric edits turns the key into an ordinary key press, so editingFinished fires instead
// of a command bound to Enter. Other keys and other widgets go on to the base class.
bool TTBGrfLabel::eventFilter(QObject* Watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride && (Watched == DYEdi || Watched == DXEdi || Watched == RotEdi)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The edit takes the key itself: its value counts first.
            e->accept();
            return true;
        }
    }
    return TMapToolBar::eventFilter(Watched, e);
}

void TTBGrfLabel::DoOnCreate()
{
    TMapToolBar::DoOnCreate();
    TextCmb->OnButtonClick = [this](QObject*) { TextCmbButtonClick(); };
    TextCmb->SetAllowUserInput(true);
    // textChanged also fires for text set by code, which is why TextCmbChange has to test
    // FUpdated.
    connect(TextCmb, &QLineEdit::textChanged, this, [this](const QString& Text) { TextCmbChange(Text); });
}

void TTBGrfLabel::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QString::fromUtf8("Editace textové popisky"));
    SetCurrentDock(int(dkpTop));
    SetDockPlaces(int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    FDockPos = 2;
    FDockRow = 0;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omGrfLabel};
}

void TTBGrfLabel::Activate()
{
    TMapToolBar::Activate();
    // The buttons show the commands they stand for but keep the bar's own
    // handlers, which do what the items name.
    if (QAction* place = AppAction(QStringLiteral("A_PlaceLabel"))) {
        // Text, icon and shortcut are copied at activation, so a later change to the command does
        // not reach the button by itself.
        PlaceLabelBtn->setText(place->text());
        PlaceLabelBtn->setIcon(place->icon());
        PlaceLabelBtn->setShortcut(place->shortcut());
    }
    // Bind comes before the Command lookups below. An item whose command is not found keeps the
    // caption given in the constructor.
    FCommands.Bind();
    const std::array<std::pair<QAction*, TModeCommandItems::TItem>, 3> items = {
        std::pair{ClearBtn, TModeCommandItems::Clear}, std::pair{AcceptBtn, TModeCommandItems::Accept},
        std::pair{CancelBtn, TModeCommandItems::Cancel}};
    for (const auto& [item, command] : items)
        if (QAction* bound = FCommands.Command(command)) {
            item->setText(bound->text());
            item->setIcon(bound->icon());
        }
    SetItemHint(AcceptBtn, QString::fromUtf8("Potvrzení zadání popisky"));
    SetItemHint(ClearBtn, QString::fromUtf8("Přesune popisku zpět do středu objektu"));
    if (QAction* cancel = FCommands.Command(TModeCommandItems::Cancel))
        SetItemHint(CancelBtn, cancel->toolTip());
}

void TTBGrfLabel::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    const int s = ConfiguredControlSize();
    // The configured size works as a percentage: 100 gives a box of 160 by 19 pixels with an 8
    // point font, 150 gives 240 by 28 (integer division drops the half) with 12 points. The font
    // size is held at 1 or more because Qt rejects a point size of zero.
    TextCmb->setFixedSize(s * 160 / 100, s * 19 / 100);
    QFont font = TextCmb->font();
    font.setPointSize(std::max(1, s * 8 / 100));
    TextCmb->setFont(font);
}

// Gives null when no label mode runs or when the running one is of another class, so callers test
// the result. The pointer carries no ownership and is looked up anew for each use rather than
// stored.
TOMGrfLabel* TTBGrfLabel::Running()
{
    return dynamic_cast<TOMGrfLabel*>(RunningModeOf(omGrfLabel).get());
}

void TTBGrfLabel::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const bool onTop = ModeOnTop(omGrfLabel);
    // Accept, cancel and clear depend on the mode being on top; the value edits and the show
    // switch are also disabled in application state 2.
    const bool e = onTop && !IsAppState(2);
    TOMGrfLabel* mode = Running();
    FCommands.Enable(onTop);
    ClearBtn->setEnabled(onTop && mode && mode->CanClear());
    A_GrfLabelShow->setEnabled(e);
    SetItemImage(A_GrfLabelShow, !mode || mode->GetShow() ? 15 : 19);
    TextCmb->setEnabled(e && mode && mode->GetAllowEditText());
    DYEdi->setEnabled(e);
    DXEdi->setEnabled(e);
    RotEdi->setEnabled(e);

    // Raised before the first write to a control, because clear and setText emit textChanged at
    // once and TextCmbChange would send that text back to the mode. The guard's destructor lowers
    // the flag on each way out, including the early return without a mode.
    FUpdated = true;
    struct TReset
    {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FUpdated};
    if (!mode) {
        TextCmb->clear();
        DYEdi->clear();
        DXEdi->clear();
        RotEdi->SetValue(0.0);
        FShownText.clear();
        return;
    }
    const QString text = mode->GetText();
    if (TextCmb->text() != text)
        TextCmb->setText(text);
    if (ToolBar()->isVisible() && TextCmb->isEnabled() && text != FShownText) {
        TextCmb->setFocus();
        TextCmb->selectAll();
    }
    FShownText = text;
    // The edit being typed into keeps the user's text.
    if (!DYEdi->hasFocus())
        DYEdi->setText(Offset(mode->GetMoveY()));
    if (!DXEdi->hasFocus())
        DXEdi->setText(Offset(mode->GetMoveX()));
    // The mode holds radians and the box shows degrees: 1.5708 is shown as 90.0.
    if (!RotEdi->hasFocus())
        RotEdi->SetValue(double(mode->GetRotation()) * 180 / std::numbers::pi);
}

// ---- handlers -----------------------------------------------------------------------------

void TTBGrfLabel::A_GrfLabelExecute()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return;
    TOperatingModeTypes above;
    for (const TOperatingModeType m :
         {omZoom, omMoveView, omRotateView, omScaleView, omSkewView, omMeasureDistance, omIdent})
        above.Include(m);
    if (!omd->ModesDeactivate(above))
        return;
    if (omd->GetIsRunning(omGrfLabel)) {
        omd->ModeDeactivate(omGrfLabel);
        return;
    }
    if (auto* layer = dynamic_cast<ILayerGRFActions*>(GrfLayer().get()))
        layer->PlaceLabel();
}

// Flips the flag in the mode only; the item's image follows from GetShow at the next
// UpdateControls.
void TTBGrfLabel::A_GrfLabelShowExecute()
{
    if (TOMGrfLabel* mode = Running())
        mode->SetShow(!mode->GetShow());
}

void TTBGrfLabel::A_GrfLabelClearExecute()
{
    if (TOMGrfLabel* mode = Running())
        mode->Clear();
}

void TTBGrfLabel::TextCmbButtonClick()
{
    TOMGrfLabel* mode = Running();
    if (!mode)
        return;
    QString text = mode->GetText();
    // The dialog edits a local copy, so a cancelled dialog leaves the label's text untouched.
    if (TInputEditDlg::ExecuteMemo(QStringLiteral("Parametry"), QStringLiteral("Text"), 200, 100, text, 0))
        mode->SetText(text);
    UpdateControls();
}

// Text goes to the mode with each change, unlike the offsets and the rotation, which wait for
// confirmation.
void TTBGrfLabel::TextCmbChange(const QString& Text)
{
    if (FUpdated)
        return;
    if (TOMGrfLabel* mode = Running())
        mode->SetText(Text);
    UpdateControls();
}

// Y chooses which offset is written, and also which one is put back when the text is no number.
// Returns true only when a value has reached the mode; without a running mode the edit keeps its
// text and the result is false.
bool TTBGrfLabel::AcceptOffset(QLineEdit* Edit, const QString& Text, bool Y)
{
    TOMGrfLabel* mode = Running();
    double value = 0;
    if (!mode || !TryTextToFloat(Text, value, FormatSettings().DecimalSeparator)) {
        // Refused: the edit shows the label's offset again.
        if (mode)
            Edit->setText(Offset(Y ? mode->GetMoveY() : mode->GetMoveX()));
        return false;
    }
    if (Y)
        mode->SetMoveY(value);
    else
        mode->SetMoveX(value);
    return true;
}

bool TTBGrfLabel::DYEdiAcceptText(const QString& Text)
{
    return AcceptOffset(DYEdi, Text, true);
}

bool TTBGrfLabel::DXEdiAcceptText(const QString& Text)
{
    return AcceptOffset(DXEdi, Text, false);
}

// Degrees are turned into radians and normalized before they are stored, since the box accepts
// values from -1000 to 1000, beyond a full turn. An entry of 90 reaches the mode as about 1.5708,
// narrowed to float.
void TTBGrfLabel::RotEdiValueChange(double Degrees)
{
    const double angle = NormalizeAngle(AngleFormatToRad(afDeg, Degrees));
    if (TOMGrfLabel* mode = Running())
        mode->SetRotation(float(angle));
}

// Registers the class by name together with a function that adds the bar to whichever GUI it is
// handed; no bar is created by this call itself.
void RegisterGrfLabelToolBarClass()
{
    RegisterModeToolBarClass(QStringLiteral("TTBGrfLabel"), TTBGrfLabel::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBGrfLabel>(); });
}
