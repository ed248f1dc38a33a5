/*
 * Builds the view-control bar and turns its clicks into new projections of the active map window.
 * Interactive modes go through ToggleMode, which stops competing modes and then starts or stops
 * the chosen one. Direct commands take a window from CommandWindow, work out centre, scale and
 * rotation, and hand them to ApplyView, which draws and records the step in the window's history;
 * ViewTo moves through that history. FScale and FRotation are what the bar's scale and rotation
 * buttons will apply, which need not be what the map shows.
 */
#include "kernel/display/TbView.h"
#include "kernel/base/gui/HintMarkup.h"
#include "kernel/display/PictureHint.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/controls/Tones.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/MenuEdit.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cmath>
#include <numbers>

namespace {

// Read by LoadConfiguration and written by SaveConfiguration; renaming a key loses the stored
// value.
const QString KeyLastScale = QStringLiteral("LastScaleAction");
const QString KeyLastRotation = QStringLiteral("LastRotationAction");

// The view modes, each with the modes on top of it that its action stops
// first.
const TOperatingModeTypes ZoomStops{omMoveView, omRotateView, omScaleView, omSkewView};
// Each list leaves out its own mode. Were it included, ToggleMode would stop the mode first, find
// it inactive and start it again, so a second click could never switch it off.
const TOperatingModeTypes MoveStops{omZoom, omRotateView, omScaleView, omSkewView};
const TOperatingModeTypes ScaleStops{omZoom, omMoveView, omRotateView, omSkewView};
const TOperatingModeTypes RotationStops{omZoom, omMoveView, omScaleView, omSkewView};
const TOperatingModeTypes SkewStops{omZoom, omMoveView, omRotateView, omScaleView};
const TOperatingModeTypes StreetViewStops{omGrfSelect,     omZoom,         omMoveView,      omRotateView,
                                          omScaleView,     omSkewView,     omIdent,         omFollowContour,
                                          omIntersection, omInterpolation, omGeodetic};

// Tag is the number by which actMoveExecute finds the row; it is also stored on the action.
struct TMoveDir
{
    int Tag;
    const char* Name;
    const char* Caption;
    const char* Direction; // of the history caption
    // The diagonal moves have pictures of the program's own, after the strip's
    // others.
    int Icon;
    // With -1, 0 or 1 in each, the diagonal moves need no code of their own.
    int DX, DY; // half views to the right and down
    Qt::Key Key;
};
// The constructor hands the created actions to the A_Move members by position, so a change of
// order here must be made in its moves array too.
constexpr std::array<TMoveDir, 8> MoveDirs = {{
    {4, "A_MoveL", "Posun doleva", "doleva", 35, -1, 0, Qt::Key_Left},
    {6, "A_MoveR", "Posun doprava", "doprava", 36, 1, 0, Qt::Key_Right},
    {8, "A_MoveU", "Posun nahoru", "nahoru", 33, 0, -1, Qt::Key_Up},
    {2, "A_MoveD", "Posun dolů", "dolu", 34, 0, 1, Qt::Key_Down},
    {1, "A_MoveLD", "Posunout doleva dolů", "doleva dolu", 600, -1, 1, Qt::Key_End},
    {3, "A_MoveRD", "Posunout doprava dolů", "doprava dolu", 601, 1, 1, Qt::Key_PageDown},
    {7, "A_MoveLU", "Posunout doleva nahoru", "doleva nahoru", 602, -1, -1, Qt::Key_Home},
    {9, "A_MoveRU", "Posunout doprava nahoru", "doprava nahoru", 603, 1, -1, Qt::Key_PageUp},
}};

// The hints name the way with the words of the captions.
QString MoveHint(const TMoveDir& D)
{
    QString way = QString::fromUtf8(D.Caption);
    // Drops the first word: "Posunout doleva dolů" becomes "doleva dolů". A caption without a
    // space would stay whole, since indexOf then gives -1.
    way = way.mid(way.indexOf(u' ') + 1);
    return QStringLiteral("Posunout výřez mapy ") + way;
}

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

IViewControlMgrPtr ViewControl()
{
    return Map ? Map->GetViewControl() : nullptr;
}

// Null when there is no Map, GUI, window list or active window. It changes nothing, unlike
// CommandWindow, which may stop a mode.
std::shared_ptr<IMapWindow> ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

std::shared_ptr<ILocationMgr> Location()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetLocation() : nullptr;
}

double MonitorDpi()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    // 96 dpi stands in when there is no paint manager to ask.
    return paint ? paint->GetMonitorResolution() : 96;
}

double ZoomKoef()
{
    const IViewControlMgrPtr vc = ViewControl();
    // A factor of zero or less is replaced by 2, because zooming in divides by it.
    return vc && vc->GetZoomKoef() > 0 ? vc->GetZoomKoef() : 2;
}

TMapScaleRange ZoomRange()
{
    const IViewControlMgrPtr vc = ViewControl();
    return vc ? vc->GetZoomScaleRange() : TMapScaleRange{};
}

bool IsZeroCoord(const TMapCoordF& P)
{
    // A position this close to 0,0 counts as no position at all; A_ViewLocationExecute waits and
    // reports on that basis.
    return std::fabs(P.Y) < 1e-4 && std::fabs(P.X) < 1e-4;
}

// The view-command flag, up for the life of the guard.
class TViewCommandFlag
{
public:
    // The destructor lowers the flag on every way out of the block, an exception included. Copying
    // is ruled out because the end of a copy would lower the flag while the original still needs
    // it.
    TViewCommandFlag() { SetAppState(asViewCommand); }
    ~TViewCommandFlag() { ResetAppState(asViewCommand); }
    TViewCommandFlag(const TViewCommandFlag&) = delete;
    TViewCommandFlag& operator=(const TViewCommandFlag&) = delete;
};

// The controls updated while the map was drawn saw the drawing's process
// and greyed themselves: they are asked again once it is over.
void RefreshAfterDrawing()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void SetHint(QAction* Action, const QString& Hint)
{
    SetHintMarkup(*Action, Hint);
}

} // namespace

const QString TTBView::Category = QStringLiteral("Režimy\\Ovládání pohledu");

TTBView::TTBView(QWidget* Owner) : TMapToolBar(Owner)
{
    auto item = [this](const char* Name, const QString& Caption, const QString& Hint, int Image) {
        QAction* a = NewItem(TBActions, Name, Caption, Hint, Image);
        a->setProperty("Category", Category);
        return a;
    };
    A_Zoom = item("A_Zoom", QStringLiteral("Zvětšit/zmenšit výřez"), QStringLiteral("Ruční režim lupy"), 4);
    A_Zoom->setProperty("GroupIndex", 1);
    A_Zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    A_ZoomIn = item("A_ZoomIn", QStringLiteral("Zvětšit"), QStringLiteral("Zobrazit mapu v polovičním měřítku"), 5);
    A_ZoomOut = item("A_ZoomOut", QStringLiteral("Zmenšit"), QStringLiteral("Zobrazit mapu v dvojnásobném měřítku"), 6);
    A_ZoomManualDestination = item("A_ZoomManualDestination", QStringLiteral("Ruční určení okna"),
                                   QStringLiteral("Je-li aktivováno musí se po použití lupy určit okno ve kterém se "
                                                  "vybraný výřez nastaví"),
                                   7);
    A_ZoomManualDestination->setCheckable(true);
    A_ScaleMode = item("A_ScaleMode", QStringLiteral("Změnit měřítko"), QStringLiteral("Ruční režim změny měřítka"), 8);
    A_Scale = item("A_Scale", QString(), QStringLiteral("Zobrazit mapu v měřítku"), 0);
    A_RotationMode =
        item("A_RotationMode", QStringLiteral("Natočit výřez"), QStringLiteral("Ruční režim natočení výřezu"), 26);
    A_Rotation = item("A_Rotation", QString(), QStringLiteral("Natočit mapu pod úhlem 0°"), 27);
    A_ViewActive =
        item("A_ViewActive", QStringLiteral("Výřez na vybrané objekty"), QStringLiteral("Přesunout výřez na vybrané objekty"), 31);
    A_ViewLocation = item("A_ViewLocation", QStringLiteral("Moje poloha"), QStringLiteral("Přesunout výřez na moji pozici"),
                          LocationIcon);
    A_ViewRepaint = item("A_ViewRepaint", QStringLiteral("Překreslit"), QStringLiteral("Překreslit výřez mapy"), 30);
    A_ViewRepaint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    A_Move = item("A_Move", QStringLiteral("Posun výřezu"), QStringLiteral("Ruční režim posunu výřezu mapy (Ctrl+myš)"), 32);
    // Addresses of the members that receive the actions, in the order of MoveDirs: the loop below
    // pairs them by index.
    std::array<QAction**, 8> moves = {&A_MoveL, &A_MoveR, &A_MoveU, &A_MoveD, &A_MoveLD, &A_MoveRD, &A_MoveLU, &A_MoveRU};
    for (size_t i = 0; i < MoveDirs.size(); ++i) {
        const TMoveDir& d = MoveDirs[i];
        QAction* a = item(d.Name, QString::fromUtf8(d.Caption), MoveHint(d), d.Icon);
        a->setProperty("Tag", d.Tag);
        a->setShortcut(QKeySequence(Qt::CTRL | d.Key));
        const int tag = d.Tag;
        connect(a, &QAction::triggered, this, [this, tag] { actMoveExecute(tag); });
        *moves[i] = a;
    }
    A_ViewMgr = item("A_ViewMgr", QStringLiteral("Správce pohledů"), QStringLiteral("Zobrazí/skryje okno správce pohledů"), 256);
    A_ViewPrev = item("A_ViewPrev", QStringLiteral("Předchozí výřez"), QStringLiteral("Vrátit na předchozí výřez mapy"), 28);
    A_ViewPrev->setProperty("Tag", -1);
    A_ViewNext = item("A_ViewNext", QStringLiteral("Další výřez"),
                      QStringLiteral("Zopakovat nastavení výřezu mapy podle předchozí operace"), 29);
    A_ViewNext->setProperty("Tag", 1);
    A_SkewMode = item("A_SkewMode", QStringLiteral("Prostorové natočení"), QStringLiteral("Prostorové natočení pohledu (2.5 D)"), 33);
    actStreetView = item("actStreetView", QStringLiteral("Street View"), QStringLiteral("Street View"), 34);
    A_LocationDraw =
        item("A_LocationDraw", QStringLiteral("Zobrazení polohy"), QStringLiteral("Trvalé zobrazení polohy v mapovém okně"), 17);
    A_LocationAutoFollow = item("A_LocationAutoFollow", QStringLiteral("Automaticky následovat"),
                                QStringLiteral("Automaticky vycentromat akticní mapové okno na polohu, jestliže se "
                                               "poloha ocitne mimo výřaz"),
                                0);
    A_LocationAutoFollow->setCheckable(true);
    // Qt flips these marks on a click; UpdateControls, which ToggleMode calls at its end, sets
    // them back to what really runs.
    for (QAction* a : {A_Zoom, A_ScaleMode, A_RotationMode, A_Move, A_SkewMode, actStreetView})
        a->setCheckable(true);

    connect(A_Zoom, &QAction::triggered, this, [this] { ToggleMode(omZoom, ZoomStops); });
    connect(A_Move, &QAction::triggered, this, [this] { ToggleMode(omMoveView, MoveStops); });
    connect(A_ScaleMode, &QAction::triggered, this, [this] { ToggleMode(omScaleView, ScaleStops); });
    connect(A_RotationMode, &QAction::triggered, this, [this] { ToggleMode(omRotateView, RotationStops); });
    connect(A_SkewMode, &QAction::triggered, this, [this] { ToggleMode(omSkewView, SkewStops); });
    connect(actStreetView, &QAction::triggered, this, [this] { ToggleMode(omStreetView, StreetViewStops); });
    connect(A_ZoomIn, &QAction::triggered, this, [this] { A_ZoomInExecute(); });
    connect(A_ZoomOut, &QAction::triggered, this, [this] { A_ZoomOutExecute(); });
    connect(A_ZoomManualDestination, &QAction::triggered, this, [this] { A_ZoomManualDestinationExecute(); });
    connect(A_Scale, &QAction::triggered, this, [this] { A_ScaleExecute(); });
    connect(A_Rotation, &QAction::triggered, this, [this] { RotationExecute(); });
    connect(A_ViewActive, &QAction::triggered, this, [this] { A_ViewActiveExecute(); });
    connect(A_ViewLocation, &QAction::triggered, this, [this] { A_ViewLocationExecute(); });
    connect(A_ViewRepaint, &QAction::triggered, this, [this] { A_ViewRepaintExecute(); });
    connect(A_ViewPrev, &QAction::triggered, this, [this] { ViewTo(-1); });
    connect(A_ViewNext, &QAction::triggered, this, [this] { ViewTo(1); });
    connect(A_LocationDraw, &QAction::triggered, this, [this] { A_LocationDrawExecute(); });
    connect(A_LocationAutoFollow, &QAction::triggered, this, [this] { A_LocationAutoFollowExecute(); });
    connect(A_ViewMgr, &QAction::triggered, this, [] {
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        // The view manager bar is found by its class at click time, so its absence simply makes
        // the click do nothing.
        if (auto* manager = gui ? dynamic_cast<TMapGUITool*>(gui->FindToolBar(TTBViewManager::staticMetaObject))
                                : nullptr)
            manager->SetToolVisible(!manager->ToolVisible());
    });

    tbiScale = new QMenu(ToolBar());
    tbiScale->setObjectName(QStringLiteral("tbiScale"));
    for (size_t i = 0; i < Scales.size(); ++i) {
        const int scale = Scales[i];
        QAction* a = tbiScale->addAction(QStringLiteral("1:%1").arg(scale));
        a->setObjectName(QStringLiteral("tbiScale%1").arg(scale));
        a->setProperty("Tag", scale);
        SetHint(a, QStringLiteral("Zobrazit mapu v měřítku 1:%1").arg(scale));
        connect(a, &QAction::triggered, this, [this, scale] { ScaleClick(scale); });
        ScaleItems[i] = a;
    }
    // AddMenuEdit also sets OwnScaleEdit, so the connection must come after this call.
    OwnScale = AddMenuEdit(tbiScale, "OwnScale", QStringLiteral("Zobrazit mapu v zadaném měřítku"), OwnScaleEdit);
    connect(OwnScaleEdit, &QLineEdit::returnPressed, this, [this] { ScaleAccept(); });

    tbiRotation = new QMenu(ToolBar());
    tbiRotation->setObjectName(QStringLiteral("tbiRotation"));
    // Entry i stands for 45 * i degrees, and RotationClick receives i rather than the angle: R3
    // reads 135° at first. AngleFormatChanged rewrites the texts but leaves the indices.
    for (int i = 0; i < int(R.size()); ++i) {
        const QString degrees = QStringLiteral("%1°").arg(45 * i);
        QAction* a = tbiRotation->addAction(degrees);
        a->setObjectName(QStringLiteral("R%1").arg(i));
        a->setProperty("Tag", i);
        SetHint(a, QStringLiteral("Natočit mapu pod úhlem ") + degrees);
        connect(a, &QAction::triggered, this, [this, i] { RotationClick(i); });
        R[size_t(i)] = a;
    }
    TBEditItem1 = AddMenuEdit(tbiRotation, "TBEditItem1", QStringLiteral("Natočit mapu podle zadaného úhlu"), RotationEdit);
    RotationEdit->setText(QStringLiteral("0"));
    // textEdited is emitted for the user's edits only, so the setText inside the handler does not
    // call it again.
    connect(RotationEdit, &QLineEdit::textEdited, RotationEdit,
            [this](const QString& Text) { RotationEdit->setText(Text.toUpper()); });
    connect(RotationEdit, &QLineEdit::returnPressed, this, [this] { RotationAccept(); });

    ViewPrevMnu = new QMenu(ToolBar());
    ViewPrevMnu->setObjectName(QStringLiteral("ViewPrevMnu"));
    connect(ViewPrevMnu, &QMenu::aboutToShow, this, [this] { ViewPrevMnuPopup(); });
    ViewNextMnu = new QMenu(ToolBar());
    ViewNextMnu->setObjectName(QStringLiteral("ViewNextMnu"));
    connect(ViewNextMnu, &QMenu::aboutToShow, this, [this] { ViewNextMnuPopup(); });
    LocationMnu = new QMenu(ToolBar());
    LocationMnu->setObjectName(QStringLiteral("LocationMnu"));
    LocationMnu->addAction(A_LocationDraw);
    LocationMnu->addAction(A_LocationAutoFollow);
    // The entry for drawing the position changes its caption with the window's state, so it is
    // brought up to date just before the menu shows.
    connect(LocationMnu, &QMenu::aboutToShow, this, [this] { UpdateControls(); });

    QToolBar* bar = ToolBar();
    for (QAction* a : {A_Zoom, A_ZoomIn, A_ZoomOut, A_ZoomManualDestination, A_ScaleMode})
        bar->addAction(a);
    bar->addAction(A_Scale);
    // The face applies the chosen scale again; the arrow offers the others.
    DropDownMenu(bar, A_Scale, tbiScale, true);
    bar->addAction(A_RotationMode);
    bar->addAction(A_Rotation);
    DropDownMenu(bar, A_Rotation, tbiRotation, true);
    bar->addSeparator();
    for (auto [action, menu] : {std::pair{A_ViewPrev, ViewPrevMnu}, std::pair{A_ViewNext, ViewNextMnu},
                                std::pair{A_ViewLocation, LocationMnu}}) {
        // The action has to be on the bar before widgetForAction can find its button. The face
        // then runs the action and the arrow opens the menu.
        bar->addAction(action);
        action->setMenu(menu);
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    bar->addAction(A_ViewActive);
    bar->addAction(A_ViewRepaint);
    bar->addSeparator();
    for (QAction* a : {A_Move, A_MoveL, A_MoveU, A_MoveD, A_MoveR, A_MoveLD, A_MoveRD, A_MoveLU, A_MoveRU, A_SkewMode})
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(actStreetView);
}

bool TTBView::InDefinitionEditor() const
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    // Any GUI kind other than 0 counts as the definition editor, which gets its own default scale
    // and neither the skew nor the Street View button.
    return gui && gui->GUIKind() != 0;
}

void TTBView::DoOnCreate()
{
    TMapToolBar::DoOnCreate();
    // These keys belong to the bar whatever the main window had given them.
    A_ZoomIn->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)));
    // The keypad modifier ties these shortcuts to the numeric pad; the plus, minus and asterisk of
    // the main keyboard do not trigger them.
    A_ZoomOut->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)));
    A_ViewActive->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk)));
    A_ViewPrev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Backspace));
    A_ViewNext->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Backspace));
    AutoShow = false;
    AutoHide = false;
    // Starting values only: LoadConfiguration replaces them with the stored ones, falling back on
    // the same defaults.
    SetScale(InDefinitionEditor() ? DefinitionScale : MapScale);
    SetRotation(0);
}

void TTBView::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Ovládání pohledu"));
    FDockPos = 0;
    FDockRow = 1;
    ImageIndex = Image;
    DependentModes = TOperatingModeTypes{omZoom, omMoveView};
    DefaultVisible = true;
    SetCfgFrame(QStringLiteral("Modes\\ViewControl"));
    const std::shared_ptr<ILocationMgr> location = Location();
    // Whether a sensor exists is asked here and not in UpdateControls, which merely enables or
    // disables the button.
    A_ViewLocation->setVisible(location && location->GetSensorExists());
}

void TTBView::Activate()
{
    TMapToolBar::Activate();
    // Added once the action modules have put their items in: the modes
    // menu starts with theirs.
    IMapMainMenu* menu = MapMainMenu();
    if (const IMapMenuItemPtr modes = menu ? menu->GetItem(QStringLiteral("OperatingModesMnu")) : nullptr) {
        // The lookups by name keep a repeated activation from adding the entries twice.
        if (!modes->GetItem(QStringLiteral("Zoom")))
            modes->Add(mikItem, QStringLiteral("Zoom"))->SetAction(A_Zoom);
        if (!modes->GetItem(QStringLiteral("Move")))
            modes->Add(mikItem, QStringLiteral("Move"))->SetAction(A_Move);
    }
}

// Stores the value and relabels the button without touching the map; a caller that wants it drawn
// follows with A_ScaleExecute.
void TTBView::SetScale(double Value)
{
    FScale = Value;
    const QString text = ScaleToStr(Value);
    A_Scale->setText(text);
    SetHint(A_Scale, QStringLiteral("Zobrazit mapu v měřítku ") + text);
}

// Value is in radians; the text follows the angle format in force. As with SetScale, the map does
// not turn until RotationExecute runs.
void TTBView::SetRotation(float Value)
{
    FRotation = Value;
    const QString text = FormatAngle(AngleFormat(), 1, true, Value);
    A_Rotation->setText(text);
    SetHint(A_Rotation, QStringLiteral("Natočit mapu o ") + text);
}

void TTBView::ScaleClick(int Tag)
{
    SetScale(Tag);
    A_ScaleExecute();
}

void TTBView::RotationClick(int Tag)
{
    // Eighths of a circle: Tag 3 gives 3 * pi / 4 = 2.356 rad, which is 135°.
    SetRotation(float(Tag * std::numbers::pi / 4));
    RotationExecute();
}

void TTBView::ScaleAccept()
{
    double value = 0;
    // Text that is no finite number is refused with a beep. The typed text, the stored scale and
    // the map all stay as they were.
    if (!TryTextToFloat(OwnScaleEdit->text(), value, FormatSettings().DecimalSeparator) || !std::isfinite(value)) {
        if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
            sound->Beep(btError);
        return;
    }
    // Limited before it is shown or stored, so that the edit, the button and the map agree on the
    // value really used.
    value = LimitToScaleRange(ZoomRange(), value);
    OwnScaleEdit->setText(FloatToStr(value));
    SetScale(value);
    A_ScaleExecute();
}

void TTBView::RotationAccept()
{
    double value = 0;
    if (!TryTextToFloat(RotationEdit->text(), value, FormatSettings().DecimalSeparator) || !std::isfinite(value)) {
        PlayTones({TTone{0, 500, 75}});
        return;
    }
    RotationEdit->setText(FloatToStr(value));
    // The number is read in the current angle format, so in degrees 90 becomes 1.5708 rad. Only
    // the stored angle is normalised; the edit keeps the number as entered.
    SetRotation(float(NormalizeAngle(AngleFormatToRad(AngleFormat(), value))));
    RotationExecute();
}

void TTBView::AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
{
    TMapToolBar::AngleFormatChanged(Old, New);
    for (size_t i = 0; i < R.size(); ++i) {
        // Uses the New argument for the eight menu entries, so their texts do not depend on when
        // AngleFormat() switches.
        const QString text = FormatAngle(New, 1, true, double(i) * std::numbers::pi / 4);
        R[i]->setText(text);
        SetHint(R[i], QStringLiteral("Natočit mapu o ") + text);
    }
    // Radians get three places because a tenth of a radian is already about 5.7°.
    RotationEdit->setText(FormatAngle(New, New == afRad ? 3 : 1, false, FRotation));
    // The angle stays the same; setting it again rebuilds the button's text and hint.
    SetRotation(FRotation);
}

void TTBView::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // A stored scale sets the button, not the map. UpdateControls replaces it when the rounded
    // scale of the view differs from the one it last noted.
    SetScale(Cfg->ReadFloat(Section, KeyLastScale, InDefinitionEditor() ? DefinitionScale : MapScale));
    SetRotation(float(Cfg->ReadFloat(Section, KeyLastRotation, 0)));
}

void TTBView::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteFloat(Section, KeyLastScale, FScale);
    // Stored in radians, so the value does not depend on the angle format chosen by the user.
    Cfg->WriteFloat(Section, KeyLastRotation, FRotation);
}

// ---- modes ----------------------------------------------------------------------------------

void TTBView::ToggleMode(TOperatingModeType Mode, const TOperatingModeTypes& Stop)
{
    const IMapOMDPtr omd = Omd();
    // If a competing mode refuses to stop, the wanted one is neither started nor stopped.
    if (omd && omd->ModesDeactivate(Stop)) {
        if (omd->ActiveMode() == Mode)
            omd->ModeDeactivate(Mode);
        else
            omd->ModeActivate(Mode, dbaNone);
    }
    // Runs on failure as well, because the click has already flipped the action's check mark.
    UpdateControls();
}

// ---- view commands --------------------------------------------------------------------------

std::shared_ptr<IMapWindow> TTBView::CommandWindow() const
{
    // Gate for the commands that change the view. No window is given while a process runs, when
    // the skew mode refuses to stop, or when the active window has no projection; the callers then
    // do nothing. A successful call therefore may already have ended the skew mode.
    if (IsAppState(asProcess))
        return nullptr;
    const IMapOMDPtr omd = Omd();
    if (omd && !omd->ModesDeactivate(TOperatingModeTypes{omSkewView}))
        return nullptr;
    const std::shared_ptr<IMapWindow> window = ActiveWindow();
    return window && window->GetProjection() ? window : nullptr;
}

// Window must be non-null and have a projection, as CommandWindow assures. An empty Caption draws
// without adding a step to the history. Caption and Icon are what the history menus show later for
// this step.
void TTBView::ApplyView(const std::shared_ptr<IMapWindow>& Window, const TMapCoordF& Centre, double NewScale,
                        float NewRotation, const QString& Caption, int Icon, TWindowZoom Zoom)
{
    {
        // The inner block ends the flag's life before the controls are refreshed, so they do not
        // see the view command as still running.
        TViewCommandFlag flag;
        Window->GetProjection()->SetProjection(MonitorDpi(), Centre, NewScale, NewRotation);
        Window->RedrawMap();
        // Recorded after the projection is set and drawn, so the step belongs to the new view.
        if (!Caption.isEmpty())
            Window->Memory(Caption, Icon, Zoom);
    }
    RefreshAfterDrawing();
}

void TTBView::A_ScaleExecute()
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        // Centre and rotation are taken over from the current view, so the map changes scale about
        // the middle of the window.
        ApplyView(w, pr->Center(), FScale, pr->Rotation(), QStringLiteral("měřítko  ") + ScaleToStr(FScale), 0,
                  wzClear);
    }
}

void TTBView::A_ZoomInExecute()
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        const double koef = ZoomKoef();
        // The scale is the number after "1:", so enlarging divides it: with factor 2, 1:1000
        // becomes 1:500. At the end of the range the limit holds it.
        ApplyView(w, pr->Center(), LimitToScaleRange(ZoomRange(), pr->Scale() / koef), pr->Rotation(),
                  QStringLiteral("zvětšit ") + FloatToStr(koef) + QStringLiteral(" x"), 5, wzClear);
    }
}

void TTBView::A_ZoomOutExecute()
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        const double koef = ZoomKoef();
        // The reverse of zooming in: with factor 2, 1:1000 becomes 1:2000, unless the range ends
        // earlier.
        ApplyView(w, pr->Center(), LimitToScaleRange(ZoomRange(), pr->Scale() * koef), pr->Rotation(),
                  QStringLiteral("zmenšit ") + FloatToStr(koef) + QStringLiteral(" x"), 6, wzClear);
    }
}

void TTBView::RotationExecute()
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        // The history caption is written in degrees whatever angle format is in force, because its
        // text stays in the history when the format changes.
        ApplyView(w, pr->Center(), pr->Scale(), FRotation,
                  QStringLiteral("natočit na ") + FormatAngle(afDeg, 1, true, FRotation), 27, wzIgnore);
    }
}

void TTBView::actMoveExecute(int Tag)
{
    const auto d = std::find_if(MoveDirs.begin(), MoveDirs.end(), [Tag](const TMoveDir& M) { return M.Tag == Tag; });
    // An unknown tag is dropped before CommandWindow is asked, so it does not stop the skew mode
    // either.
    if (d == MoveDirs.end())
        return;
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        // Half a view along the screen's own axes, as the projection turns
        // them: the middle of the client moved by half its width and height.
        const double cw = pr->ClientWidth(), ch = pr->ClientHeight();
        const TMapCoordF o = pr->TransformWF2R(TPointF{float(cw / 2), float(ch / 2)});
        // In an 800 x 600 window a move right gives o at pixel (400, 300) and t at (800, 300); up
        // and left gives t at (0, 0). Both are turned into map coordinates, and their difference
        // shifts the centre. Taking the difference after the transformation is what makes the move
        // follow a rotated map.
        const TMapCoordF t = pr->TransformWF2R(TPointF{float(cw / 2 * (1 + d->DX)), float(ch / 2 * (1 + d->DY))});
        ApplyView(w, pr->Center() + (t - o), pr->Scale(), pr->Rotation(),
                  QStringLiteral("posunout ") + QString::fromUtf8(d->Direction), d->Icon, wzIgnore);
    }
}

void TTBView::A_ViewRepaintExecute()
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        const IMapProjectionPtr pr = w->GetProjection();
        // The same view is set again; the empty caption keeps a plain redraw out of the history.
        ApplyView(w, pr->Center(), pr->Scale(), pr->Rotation(), QString(), 0, wzIgnore);
    }
}

// A negative Index goes back and a positive one forward, by that many steps: the buttons pass -1
// and 1, the history menus any number they list.
void TTBView::ViewTo(int Index)
{
    if (const std::shared_ptr<IMapWindow> w = CommandWindow()) {
        {
            TViewCommandFlag flag;
            // The window sets and draws the remembered view itself. Going through ApplyView with a
            // caption would record the return as a new step.
            w->ViewTo(Index);
        }
        RefreshAfterDrawing();
    }
}

void TTBView::A_ViewActiveExecute()
{
    if (const IViewControlMgrPtr vc = ViewControl())
        vc->ViewActive();
}

void TTBView::A_ZoomManualDestinationExecute()
{
    // The mark on the button is not consulted; the manager's setting is inverted and
    // UpdateControls copies it back to the button.
    if (const IViewControlMgrPtr vc = ViewControl())
        vc->SetZoomDestination(!vc->GetZoomDestination());
    UpdateControls();
}

void TTBView::FillHistory(QMenu* Menu, bool Back)
{
    // Rebuilt at every opening, since the steps belong to whichever window is active at that
    // moment. Without a window the menu stays empty.
    Menu->clear();
    const std::shared_ptr<IMapWindow> w = ActiveWindow();
    if (!w)
        return;
    const int count = Back ? w->PrevCount() : w->NextCount();
    for (int k = 1; k <= count; ++k) {
        // The user sees steps counted from 1 in both directions, while the window wants them
        // signed: the second entry back reads "2. Zpět ..." and calls ViewTo(-2).
        const int n = Back ? -k : k;
        QAction* a = Menu->addAction(QString::number(k) + (Back ? QStringLiteral(". Zpět ") : QStringLiteral(". Znovu ")) +
                                     w->ViewCaption(n));
        a->setProperty("Tag", n);
        SetHintMarkup(*a, QStringLiteral("%VIEWTO:") + QString::number(n), ViewStepHintText(n, w->ViewCaption(n)));
        SetItemImage(a, w->ViewIconIndex(n));
        connect(a, &QAction::triggered, this, [this, n] { ViewTo(n); });
    }
}

void TTBView::ViewPrevMnuPopup()
{
    FillHistory(ViewPrevMnu, true);
}

void TTBView::ViewNextMnuPopup()
{
    FillHistory(ViewNextMnu, false);
}

// ---- own position ---------------------------------------------------------------------------

void TTBView::A_ViewLocationExecute()
{
    const std::shared_ptr<ILocationMgr> location = Location();
    const std::shared_ptr<IMapWindow> w = ActiveWindow();
    if (!location || !location->GetSensorExists() || !w)
        return;
    const TWinID id = w->GetWinID();
    // Drawing of the position is switched on in this window while the command runs. The earlier
    // setting is put back at the end, which is why no branch in between may return early.
    const bool shown = location->GetWindowDraw(id);
    location->SetWindowDraw(id, true);
    if (location->GetSensorActive()) {
        // The first fix may take a moment: asked every 200 ms for a second,
        // the window stays responsive meanwhile.
        QEventLoop loop;
        QTimer poll;
        int waited = 0;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            // Time is counted in timer ticks, not by a clock: at 200 ms the fifth tick reaches
            // 1000 and ends the wait even without a position.
            waited += LocationPollMs;
            if (!IsZeroCoord(location->GetPosition()) || waited >= LocationWaitMs)
                loop.quit();
        });
        // The loop is entered only when no position is known yet; otherwise the command would idle
        // until the first tick.
        if (IsZeroCoord(location->GetPosition())) {
            poll.start(LocationPollMs);
            loop.exec();
        }
        // Read again, because the wait may have ended with a position or by running out of time.
        const TMapCoordF position = location->GetPosition();
        if (IsZeroCoord(position)) {
            MessageInfo(QStringLiteral("Poloha neurčena"));
        } else if (const IMapProjectionPtr pr = w->GetProjection()) {
            const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
            // The position is shown at a scale between 1:100 and 1:2000: from 1:10000 the view
            // goes to 1:2000, while 1:500 is kept.
            const double scale = LimitToScaleRange(TMapScaleRange{100, 2000}, pr->Scale());
            ApplyView(w, position, scale, pr->Rotation(),
                      QStringLiteral("moje poloha ") +
                          FormatCoord(position, cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]")),
                      LocationIcon, wzClear);
        }
    } else {
        MessageWarning(QStringLiteral("Senzor není aktivní"));
    }
    // Restores the window's own choice whether the position was found, was missing or the sensor
    // was inactive.
    location->SetWindowDraw(id, shown);
}

void TTBView::A_LocationDrawExecute()
{
    const std::shared_ptr<ILocationMgr> location = Location();
    const std::shared_ptr<IMapWindow> w = ActiveWindow();
    if (!location || !w)
        return;
    // The setting belongs to one window, identified by its WinID; other windows keep theirs.
    location->SetWindowDraw(w->GetWinID(), !location->GetWindowDraw(w->GetWinID()));
    TTwLayerDisplay::UpdateData();
    UpdateControls();
    // Redrawing the overlays is enough here, so the map itself is not drawn again.
    w->RedrawModes();
}

void TTBView::A_LocationAutoFollowExecute()
{
    // The check mark has already flipped with the click.
    if (const std::shared_ptr<ILocationMgr> location = Location())
        location->SetAutoFollow(A_LocationAutoFollow->isChecked());
    // Reads the setting back from the manager. Without one, the mark that the click has just set
    // is cleared again.
    UpdateControls();
}

// ---- controls -------------------------------------------------------------------------------

void TTBView::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const std::shared_ptr<IMapWindow> w = ActiveWindow();
    const IMapProjectionPtr pr = w ? w->GetProjection() : nullptr;
    // True only with a window that has a projection, so the expressions below that start with
    // active may use w and pr without testing them again.
    const bool active = pr && !IsAppState(asProcess);
    const TOperatingModeType mode = omd ? omd->ActiveMode() : omNone;
    const bool editor = InDefinitionEditor();
    for (auto [action, kind] : {std::pair{A_Zoom, omZoom}, std::pair{A_ScaleMode, omScaleView},
                                std::pair{A_RotationMode, omRotateView}, std::pair{A_Move, omMoveView},
                                std::pair{A_SkewMode, omSkewView}}) {
        action->setVisible(kind != omSkewView || !editor);
        action->setEnabled(active);
        // Only the mode that is active now is marked; one covered by another loses its mark until
        // it is active again.
        action->setChecked(mode == kind);
    }
    SetHint(A_ScaleMode, QStringLiteral("Ruční režim změny měřítka") +
                             (pr ? QStringLiteral("\naktivní mapový výřez: ") + ScaleToStr(pr->Scale()) : QString()));
    SetHint(A_RotationMode, QStringLiteral("Ruční režim natočení výřezu") +
                                (pr ? QStringLiteral("\naktivní mapový výřez: ") +
                                          FormatAngle(AngleFormat(), 1, true, NormalizeAngle(pr->Rotation()))
                                    : QString()));
    // The scale box follows the view whenever the view's scale changes, so
    // that it reads what the map shows; a scale chosen in it stays until then.
    if (pr && std::round(pr->Scale()) != FViewScale) {
        // Compared as whole numbers, so 1000.3 after 1000 is no change. If the user picks 1:500
        // while the view stays at 1:1000, the noted 1000 still matches and the choice survives;
        // once the map is drawn at 1:500 the two agree.
        FViewScale = std::round(pr->Scale());
        SetScale(FViewScale);
    }
    const TMapScaleRange range = ZoomRange();
    // Zooming in lowers the scale number, so it ends at Min and zooming out ends at Max. A Max of
    // zero or less means no upper limit.
    A_ZoomIn->setEnabled(active && pr->Scale() > range.Min);
    A_ZoomOut->setEnabled(active && (range.Max <= 0 || pr->Scale() < range.Max));
    const IViewControlMgrPtr vc = ViewControl();
    A_ZoomManualDestination->setEnabled(A_ZoomManualDestination->isVisible() && active);
    A_ZoomManualDestination->setChecked(vc && vc->GetZoomDestination());
    for (QAction* a : {A_Scale, A_Rotation, A_MoveL, A_MoveR, A_MoveU, A_MoveD, A_MoveLD, A_MoveRD, A_MoveLU, A_MoveRU,
                       A_ViewRepaint})
        a->setEnabled(active);
    A_ViewPrev->setEnabled(active && w->PrevCount() > 0);
    A_ViewNext->setEnabled(active && w->NextCount() > 0);
    const IOperatingModePtr top = omd ? omd->RunningActiveMode() : nullptr;
    // The top mode has to report an active rectangle; without one there is nothing to move the
    // view to.
    A_ViewActive->setEnabled(active && top && top->IsActiveRect());
    const std::shared_ptr<ILocationMgr> location = Location();
    for (QAction* a : {A_ViewLocation, A_LocationDraw, A_LocationAutoFollow})
        a->setEnabled(active && location);
    const bool drawn = location && w && location->GetWindowDraw(w->GetWinID());
    // The caption names what a click will do, hence "Skrýt polohu" while the position is drawn.
    A_LocationDraw->setText(drawn ? QStringLiteral("Skrýt polohu") : QStringLiteral("Zobrazit polohu"));
    SetItemImage(A_LocationDraw, drawn ? 21 : 17);
    A_LocationAutoFollow->setChecked(location && location->GetAutoFollow());

    actStreetView->setVisible(!editor);
    const bool registered = omd && omd->IsModeRegistered(omStreetView);
    // Three cases in order of precedence: the mode is not registered, the API key is missing, or
    // the button follows the active window like the others. The first two disable it and give the
    // reason in the hint.
    if (!registered) {
        actStreetView->setEnabled(false);
        SetHint(actStreetView, QStringLiteral("%LOGTEXT: Prohlížení Street View není v této instalaci k dispozici.\\"
                                              "Street View"));
    } else if (GetApiKey().isEmpty()) {
        actStreetView->setEnabled(false);
        const QString previous = HintMarkup(*actStreetView);
        // Keeps just the part after the last backslash, so repeated updates do not pile up the
        // message: a hint already ending in "\Street View" yields "Street View" again. A hint
        // without a backslash is kept whole, as lastIndexOf gives -1.
        SetHint(actStreetView, QStringLiteral("%LOGTEXT: Není definován Google API Key, službu nelze spustit!\\") +
                                   previous.mid(previous.lastIndexOf(u'\\') + 1));
    } else {
        actStreetView->setEnabled(active);
        SetHint(actStreetView, QStringLiteral("Street View"));
    }
    // Asks whether the mode runs at all, not whether it is active, so the mark stays while another
    // mode lies on top.
    actStreetView->setChecked(omd && omd->GetIsRunning(omStreetView));
}
