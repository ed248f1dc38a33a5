/*
 * Turns values typed by the user into a map point and passes it on, either as a snap to the
 * running mode or as a cross to look up. DoOnCreate builds the controls, ModeEdiChange fits the
 * two value rows to the chosen mode, and ComputePoint reads them back. FAC, refreshed by
 * UpdateControls, is the base of the relative and polar modes and the start value of the absolute
 * ones, so a result is only as current as the last UpdateControls. Typing reaches edtChange, which
 * asks the GUI for a refresh; FRebuilding silences that path while code fills the rows.
 */
#include "kernel/display/TwPrecissionInput.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <cmath>

// UpdateControls subtracts it and A_PIMakeExecute adds it back, so both must use the same value:
// an active coordinate of (1000010, 1000020) is shown and edited as (10, 20).
const TMapCoordF TTwPrecissionInput::DefinitionOrigin{1000000, 1000000};

namespace {

// Min and Max allow two full turns either way in the row's own unit: 720 degrees, about 4π
// radians, 800 gradians.
struct TAngleFormatRow
{
    const char* Unit;
    // Sets the digits of the edit and also the rounding in AngleFormatChanged, so a converted
    // angle has no hidden digits.
    int Decimals;
    double Min;
    double Max;
};

// By TMapAngleFormat: afDeg, afRad, afGrad.
const std::array<TAngleFormatRow, 3> AngleFormats = {{
    {"°", 1, -720, 720},
    {"rad", 3, -12.5663, 12.5663},
    {"g", 1, -800, 800},
}};

// The cast makes a negative format a huge index, so one comparison catches both ends; a format
// outside the table gets the degree row.
const TAngleFormatRow& AngleRow(TMapAngleFormat Format)
{
    const auto i = size_t(Format);
    return AngleFormats[i < AngleFormats.size() ? i : 0];
}

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Compares each axis by itself, and a difference of exactly GeomTolerance already counts. A NaN
// coordinate fails both comparisons and so counts as not different.
bool Differs(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::abs(A.Y - B.Y) >= GeomTolerance || std::abs(A.X - B.X) >= GeomTolerance;
}

// The sizes of the controls at control size 100 (0: not set).
struct TSizeRow
{
    int Height;
    int FontSize;
    int Left;
    int Width;
};

// Integer division drops the fraction: 19 at size 125 gives 2375 / 100 = 23.
int Scaled(int Value, int Size) { return Value * Size / 100; }

// Scales from the fixed base values in Row, not from the widget's current size, so repeated calls
// do not add up. A zero field leaves that property as it is.
void ApplySize(QWidget* W, const TSizeRow& Row, int Size)
{
    if (!W)
        return;
    QRect g = W->geometry();
    if (Row.Left)
        g.moveLeft(Scaled(Row.Left, Size));
    if (Row.Width)
        g.setWidth(Scaled(Row.Width, Size));
    if (Row.Height) {
        g.setHeight(Scaled(Row.Height, Size));
        // The fixed sizes must be set before setGeometry, because Qt clamps a geometry to the
        // minimum and maximum size; an older fixed size would otherwise win over the new one.
        W->setFixedHeight(g.height());
    }
    if (Row.Width)
        W->setFixedWidth(g.width());
    W->setGeometry(g);
    if (Row.FontSize) {
        QFont font = W->font();
        // A font size must stay above zero: 8 at size 10 would scale to 0, so 1 is used.
        font.setPointSize(std::max(1, Scaled(Row.FontSize, Size)));
        W->setFont(font);
    }
}

} // namespace

// The control pointers stay null until DoOnCreate, which is why Mode, UpdateControls, RefreshCfg
// and AngleFormatChanged test them first.
TTwPrecissionInput::TTwPrecissionInput(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwPrecissionInput::~TTwPrecissionInput() = default;

// Creates the controls, then connects their signals, and only then fills the rows and applies the
// sizes. ModeEdiChange uses the edits and labels without null checks, so it must not run before
// both value rows exist.
void TTwPrecissionInput::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(u("Přesné zadání"));
    ImageIndex = Image;

    A_PiShow = new QAction(u("Vyhledat souřadnici"), TWActions);
    A_PiShow->setObjectName(QStringLiteral("A_PiShow"));
    A_PiShow->setToolTip(u("Vyhledat souřadnici"));
    A_PIMake = new QAction(u("Potvrzení zadání"), TWActions);
    A_PIMake->setObjectName(QStringLiteral("A_PIMake"));
    A_PIMake->setToolTip(u("Potvrzení zadání a vytvoření bodu"));
    connect(A_PiShow, &QAction::triggered, this, [this] { A_PiShowExecute(); });
    connect(A_PIMake, &QAction::triggered, this, [this] { A_PIMakeExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblWinCaption = new QLabel(u("Původní souřadnice"), this);
    lblWinCaption->setObjectName(QStringLiteral("lblWinCaption"));
    CursorEdi = new QLineEdit(this);
    CursorEdi->setObjectName(QStringLiteral("CursorEdi"));
    CursorEdi->setReadOnly(true);
    CursorEdi->setToolTip(u("Aktivní souřadnice kurzoru (křížek)"));
    Label2 = new QLabel(u("Nové souřadnice"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(lblWinCaption);
    layout->addWidget(CursorEdi);
    layout->addWidget(Label2);

    // The rows place their controls at the columns of the form.
    const auto panel = [this, layout](const char* Name) {
        auto* p = new QWidget(this);
        p->setObjectName(QString::fromLatin1(Name));
        // The rightmost control of a value row is the unit label, at 195 and 25 wide, so 220 is
        // the least width that shows it whole.
        p->setMinimumWidth(220);
        layout->addWidget(p);
        return p;
    };
    Panel3 = panel("Panel3");
    Label7 = new QLabel(u("Zadání"), Panel3);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(4, 2, 60, 19);
    ModeEdi = new QComboBox(Panel3);
    ModeEdi->setObjectName(QStringLiteral("ModeEdi"));
    ModeEdi->setToolTip(u("Způsob zadání nové souřadnice"));
    // The order must match TInputMode: the index is used directly as the mode and is also what
    // SaveConfiguration stores, so reordering would change the meaning of saved settings.
    ModeEdi->addItems({u("JTSK"), u("WGS 84"), u("Relativní"), u("Cylindrické")});
    ModeEdi->setGeometry(95, 1, 110, 22);

    // Puts a numeric edit and a text edit at the same place; ModeEdiChange shows one of them. The
    // text edit reaches to 205, over the unit label at 195, which works because that label is
    // empty in the WGS 84 mode, where the text edit is visible.
    const auto valueRow = [](QWidget* Panel, const char* Name, const char* Edit, const char* Text,
                             const char* Units, QLabel*& NameLabel, TcrNumericEdit*& Numeric, QLineEdit*& TextEdit,
                             QLabel*& UnitLabel) {
        NameLabel = new QLabel(Panel);
        NameLabel->setObjectName(QString::fromLatin1(Name));
        NameLabel->setGeometry(4, 3, 90, 19);
        Numeric = new TcrNumericEdit(Panel);
        Numeric->setObjectName(QString::fromLatin1(Edit));
        Numeric->setGeometry(95, 2, 90, 19);
        TextEdit = new QLineEdit(Panel);
        TextEdit->setObjectName(QString::fromLatin1(Text));
        TextEdit->setGeometry(95, 2, 110, 19);
        UnitLabel = new QLabel(Panel);
        UnitLabel->setObjectName(QString::fromLatin1(Units));
        UnitLabel->setGeometry(195, 3, 25, 19);
    };
    Panel4 = panel("Panel4");
    valueRow(Panel4, "AName", "edtA", "edtLatitude", "AUnits", AName, edtA, edtLatitude, AUnits);
    Panel5 = panel("Panel5");
    valueRow(Panel5, "BName", "edtB", "edtLongitude", "BUnits", BName, edtB, edtLongitude, BUnits);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* barLayout = new QHBoxLayout(Panel1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(Panel1);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addAction(A_PiShow);
    ToolBar->addAction(A_PIMake);
    barLayout->addWidget(ToolBar);
    layout->addWidget(Panel1);
    layout->addStretch(1);

    // textChanged also fires when code sets the text, so code that fills the edits has to raise
    // FRebuilding first.
    for (TcrNumericEdit* e : {edtA, edtB})
        connect(e, &QLineEdit::textChanged, this, [this] { edtChange(); });
    for (QLineEdit* e : {edtLatitude, edtLongitude})
        connect(e, &QLineEdit::textChanged, this, [this] { edtChange(); });
    // The row rebuild silences edtChange, so the labels and actions are brought up to date by the
    // explicit UpdateControls.
    connect(ModeEdi, &QComboBox::currentIndexChanged, this, [this] {
        ModeEdiChange();
        UpdateControls();
    });
    ModeEdi->setCurrentIndex(0);
    // Called by hand because the combo box already selected item 0 when the items were added, so
    // setting index 0 again emits no signal.
    ModeEdiChange();
    RefreshCfg();
}

void TTwPrecissionInput::SetProperties()
{
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    // The visibility is read before docking and restored after it, so choosing the dock does not
    // show or hide the window.
    const bool visible = ToolVisible();
    SetCurrentDock(3);
    SetToolVisible(visible);
    DefaultVisible = false;
    SetCfgFrame(QStringLiteral("Environment"));
    if (ToolWin())
        ToolWin()->Resizeable = true;
}

// An empty selection has index -1 and is treated as mode 0, as is a combo box that does not exist
// yet.
int TTwPrecissionInput::Mode() const { return ModeEdi ? std::max(0, ModeEdi->currentIndex()) : 0; }

// Parses the text in the edit rather than asking for a stored value, so a number still being typed
// already counts. Infinity and NaN also become 0 and cannot reach the computed point.
double TTwPrecissionInput::ValueOf(TcrNumericEdit* Edit)
{
    const QVariant v = Edit->ParseText(Edit->text());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

// A GUI kind other than 0 means the definitions editor; without a GUI the answer is false.
bool TTwPrecissionInput::DefinitionEditor()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui && gui->GUIKind() != 0;
}

bool TTwPrecissionInput::Ready()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const auto windows = gui ? gui->GetMapWindows() : nullptr;
    return windows && windows->GetActiveWindow() && !IsAppState(asProcess);
}

// The limits themselves are inside, so Y = 140000 passes. NaN fails the comparisons and is
// rejected.
bool TTwPrecissionInput::InValidRect(const TMapCoordF& P)
{
    return P.Y >= ValidMinY && P.Y <= ValidMaxY && P.X >= ValidMinX && P.X <= ValidMaxX;
}

// Resets the rows, dropping what was typed. Absolute modes start at FAC; the relative and polar
// ones start at 0, where ComputePoint gives FAC itself and A_PIMake stays disabled until a value
// is entered.
void TTwPrecissionInput::ModeEdiChange()
{
    FRebuilding = true;
    const int mode = Mode();
    const bool numeric = mode != imWgs84;
    edtA->setVisible(numeric);
    edtB->setVisible(numeric);
    edtLatitude->setVisible(!numeric);
    edtLongitude->setVisible(!numeric);
    if (mniAngleFormat)
        mniAngleFormat->setEnabled(mode == imCylindric);
    const auto numericRow = [](TcrNumericEdit* Edit, QLabel* Name, QLabel* Units, const QString& Caption,
                               const QString& Unit, const QString& Hint, int Decimals, const QVariant& Min,
                               const QVariant& Max, double Value) {
        Name->setText(Caption);
        Units->setText(Unit);
        Edit->setToolTip(Hint);
        Edit->SetDecimal(Decimals);
        Edit->SetDisplayFormat(ffFixed);
        Edit->SetMinValue(Min);
        Edit->SetMaxValue(Max);
        // The value is set last so that it meets the decimals and limits of the new mode, not
        // those left from the previous one.
        Edit->SetValue(Value);
    };
    // Given as both limits of the JTSK rows, which have no range of their own here; the resulting
    // point is tested by InValidRect instead.
    const QVariant none;
    switch (mode) {
    case imJtsk:
        numericRow(edtA, AName, AUnits, u("Souřadnice Y"), u("m"), u("zadat souřadnici Y v JTSK"), 3, none, none,
                   FAC.Y);
        numericRow(edtB, BName, BUnits, u("Souřadnice X"), u("m"), u("zadat souřadnici X v JTSK"), 3, none, none,
                   FAC.X);
        break;
    case imWgs84: {
        AName->setText(u("severní šířka"));
        AUnits->clear();
        edtLatitude->setToolTip(u("zadat severní šířku"));
        BName->setText(u("východní délka"));
        BUnits->clear();
        edtLongitude->setToolTip(u("zadat východní délku"));
        // The zeros are what the rows show if the conversion leaves the variables unset.
        double latitude = 0, longitude = 0;
        JtskToWgs84(FAC, latitude, longitude);
        edtLatitude->setText(FormatDegrees(2, latitude));
        edtLongitude->setText(FormatDegrees(2, longitude));
        break;
    }
    case imRelative:
        numericRow(edtA, AName, AUnits, u("Přírůstek dY"), u("m"), u("zadat přírůstek k souřadnici Y"), 3, -10000,
                   10000, 0);
        numericRow(edtB, BName, BUnits, u("Přírůstek dX"), u("m"), u("zadat přírůstek k souřadnici X"), 3, -10000,
                   10000, 0);
        break;
    default: {
        const TAngleFormatRow& row = AngleRow(AngleFormat());
        numericRow(edtA, AName, AUnits, u("Úhel"), u(row.Unit), u("zadat úhel od aktivní souřadnice"),
                   row.Decimals, row.Min, row.Max, 0);
        numericRow(edtB, BName, BUnits, u("Vzdálenost"), u("m"), u("zadat vzdálenost od aktivní souřadnice"), 3,
                   -10000, 10000, 0);
        break;
    }
    }
    FRebuilding = false;
}

// Carries a typed angle over to the new unit: 90.0 degrees becomes 1.5708 radians and is shown as
// 1.571. ModeEdiChange takes the unit and limits from AngleFormat(), so the new format must
// already be in force at this call.
void TTwPrecissionInput::AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
{
    if (!edtA)
        return;
    // Both values are read before ModeEdiChange, which sets the rows back to 0.
    const double taken = ValueOf(edtA);
    const double distance = ValueOf(edtB);
    ModeEdiChange();
    if (Mode() == imCylindric) {
        const double converted = RadToAngleFormat(New, AngleFormatToRad(Old, taken));
        const double scale = std::pow(10.0, AngleRow(New).Decimals);
        FRebuilding = true;
        edtA->SetValue(std::nearbyint(converted * scale) / scale);
        // Another unit of the angle is no reason to lose the distance typed.
        edtB->SetValue(distance);
        FRebuilding = false;
    }
}

// Works in the same frame as FAC, so in the definitions editor the result is relative to
// DefinitionOrigin and the caller has to add it. Coordinates are built with Y first and X second.
TMapCoordF TTwPrecissionInput::ComputePoint() const
{
    switch (Mode()) {
    case imJtsk:
        return {ValueOf(edtA), ValueOf(edtB)};
    case imWgs84: {
        TMapCoordF p;
        if (!Wgs84ToJtsk(p, StrToDegrees(edtLatitude->text()), StrToDegrees(edtLongitude->text())))
            return {};
        return p;
    }
    case imRelative:
        return {FAC.Y + ValueOf(edtA), FAC.X + ValueOf(edtB)};
    default: {
        // The angle is measured from the X axis towards Y, hence sine for Y and cosine for X. From
        // (600000, 1100000), 90 degrees and 10 m give (600010, 1100000); a negative distance goes
        // the opposite way.
        const double a = AngleFormatToRad(AngleFormat(), ValueOf(edtA));
        const double d = ValueOf(edtB);
        return {FAC.Y + d * std::sin(a), FAC.X + d * std::cos(a)};
    }
    }
}

void TTwPrecissionInput::edtChange()
{
    if (FRebuilding)
        return;
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// FAC has to be refreshed before the rest, because the cursor text, ComputePoint and the
// comparison with the new point all read it.
void TTwPrecissionInput::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    if (!A_PIMake)
        return;
    const bool ready = Ready();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IOperatingModePtr running = omd ? omd->GetRunningMode(omd->ActiveMode()) : nullptr;
    const bool definitions = DefinitionEditor();
    FAC = running ? running->ActiveCoord() : TMapCoordF();
    // A null coordinate means there is no active point and stays null; shifting it would make it
    // look like a real position.
    if (definitions && Differs(FAC, TMapCoordF()))
        FAC = FAC - DefinitionOrigin;
    TCoordFormat format = cfJTSKmm;
    if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
        format = cfg->GetCoordFormat();
    CursorEdi->setText(FormatCoord(FAC, format, QStringLiteral("[%s, %s]")));
    const TMapCoordF p = ComputePoint();
    // The rectangle test is skipped for definitions, whose relative values such as (10, 20) lie
    // far outside it. The pointer test comes before CanSnap, so without a running mode the action
    // is simply disabled.
    A_PIMake->setEnabled(ready && (definitions || InValidRect(p)) && Differs(p, FAC) && running &&
                         running->CanSnap().Contains(stPrecissionInput));
    A_PiShow->setVisible(!definitions);
    // Looking up a point needs no running mode and may show the active coordinate itself, so those
    // two conditions are absent here.
    A_PiShow->setEnabled(ready && InValidRect(p));
}

// Fetches the running mode again instead of relying on the state at the last UpdateControls, and
// does nothing if there is none.
void TTwPrecissionInput::A_PIMakeExecute()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IOperatingModePtr running = omd ? omd->GetRunningMode(omd->ActiveMode()) : nullptr;
    if (!running)
        return;
    TMapCoordF p = ComputePoint();
    if (DefinitionEditor())
        p = p + DefinitionOrigin;
    // Map needs no test here, because a running mode could only have been reached through it.
    const IMapGUIPtr gui = Map->GetGUI();
    const auto windows = gui ? gui->GetMapWindows() : nullptr;
    running->SnapTo(windows ? windows->GetActiveWindow() : nullptr, p, stPrecissionInput, TSnapInfo());
}

QString TTwPrecissionInput::ShowLabel() const
{
    const QString cr(QLatin1Char('\r'));
    // Uses ValueOf as ComputePoint does, so an unreadable number appears as the 0 that was
    // actually used for the point. The WGS 84 label shows the texts as typed.
    const QString a = FloatToStr(ValueOf(edtA));
    const QString b = FloatToStr(ValueOf(edtB));
    switch (Mode()) {
    case imJtsk:
        // Each row's value under its own name.
        return u("Y: ") + a + u(" m") + cr + u("X: ") + b + u(" m");
    case imWgs84:
        return edtLatitude->text() + u(" s.š.") + cr + edtLongitude->text() + u(" v.d.");
    case imRelative:
        return u("dY: ") + a + u(" m") + cr + u("dX: ") + b + u(" m");
    default:
        return u("A: ") + a + u(" ") + u(AngleRow(AngleFormat()).Unit) + cr + u("D: ") + b + u(" m");
    }
}

std::shared_ptr<IObjLine> TTwPrecissionInput::ShowObject() const
{
    const TMapCoordF p = ComputePoint();
    auto cross = NewMapObject<TObjLine>();
    cross->SetLayerType(ltGrf);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    // Without a GRF layer the cross is still built, only with no table assigned.
    if (const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr)
        cross->SetTable(grf->WorkTable());
    cross->SetLabelText(0, ShowLabel());
    cross->SetLabelDraw(true);
    cross->SetLabelMove(0, TMapCoordF(0, 2));
    // Each line reaches CrossHalf to both sides of the point, so both are 10 m long and cross
    // exactly at it.
    cross->ElementAdd({MoveCoord(p, -CrossHalf, 0), MoveCoord(p, CrossHalf, 0)});
    cross->ElementAdd({MoveCoord(p, 0, -CrossHalf), MoveCoord(p, 0, CrossHalf)});
    return cross;
}

void TTwPrecissionInput::A_PiShowExecute()
{
    const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr;
    if (!loc)
        return;
    // The cast moves from one interface to another of the same object and shares its ownership, so
    // the cross outlives this call for as long as the receiver keeps the pointer.
    loc->Localize(u("přesné zadání"), std::dynamic_pointer_cast<IGrfObject>(ShowObject()));
}

void TTwPrecissionInput::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const int mode = Cfg->ReadInteger(Section, QStringLiteral("Mode"), 0);
    // Signals are blocked so that the change handler does not run UpdateControls with half-loaded
    // rows. ModeEdiChange is then called directly, which also covers an unchanged index.
    ModeEdi->blockSignals(true);
    // A stored mode outside the list, such as 7 with four items, falls back to the first.
    ModeEdi->setCurrentIndex(mode >= 0 && mode < ModeEdi->count() ? mode : 0);
    ModeEdi->blockSignals(false);
    ModeEdiChange();
    // The stored values must follow ModeEdiChange, which would overwrite them with its start
    // values. In the WGS 84 mode they go into the hidden numeric edits, and the texts stay derived
    // from FAC.
    FRebuilding = true;
    edtA->SetValue(Cfg->ReadFloat(Section, QStringLiteral("A"), 0));
    edtB->SetValue(Cfg->ReadFloat(Section, QStringLiteral("B"), 0));
    FRebuilding = false;
}

void TTwPrecissionInput::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // The latitude and longitude texts are not stored; A and B come from the numeric edits even
    // while these are hidden.
    Cfg->WriteInteger(Section, QStringLiteral("Mode"), Mode());
    Cfg->WriteFloat(Section, QStringLiteral("A"), ValueOf(edtA));
    Cfg->WriteFloat(Section, QStringLiteral("B"), ValueOf(edtB));
}

void TTwPrecissionInput::RefreshCfg()
{
    const int size = ConfiguredControlSize();
    // Skips the work when the size is unchanged. The applied size starts at 0, so the first
    // configured size gets through.
    if (edtA && size != FAppliedControlSize) {
        FAppliedControlSize = size;
        // The values are height, font size, left and width. At size 150 the number row gives
        // height 28, font 12, left 142 and width 135; text shares its left value of 95 so that
        // both edits keep covering the same place.
        const TSizeRow caption{19, 8, 0, 0}, panel{24, 0, 0, 0}, label7{0, 8, 0, 60}, combo{0, 8, 95, 110},
            name{0, 8, 0, 0}, text{19, 8, 95, 110}, number{19, 8, 95, 90}, units{0, 8, 195, 0}, bar{29, 0, 0, 0};
        for (QWidget* w : {static_cast<QWidget*>(lblWinCaption), static_cast<QWidget*>(Label2),
                           static_cast<QWidget*>(CursorEdi)})
            ApplySize(w, caption, size);
        for (QWidget* w : {Panel3, Panel4, Panel5})
            ApplySize(w, panel, size);
        ApplySize(Label7, label7, size);
        ApplySize(ModeEdi, combo, size);
        ApplySize(AName, name, size);
        ApplySize(BName, name, size);
        ApplySize(edtLatitude, text, size);
        ApplySize(edtLongitude, text, size);
        ApplySize(edtA, number, size);
        ApplySize(edtB, number, size);
        ApplySize(AUnits, units, size);
        ApplySize(BUnits, units, size);
        ApplySize(Panel1, bar, size);
        // The table above is the whole scaling of these controls: the base
        // must not scale them once more.
        CurrentControlSize = size;
    }
    TMapToolWindow::RefreshCfg();
}
