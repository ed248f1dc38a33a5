/*
 * Gives a map tool its popup menu, dock settings, angle format, visibility tied to operating
 * modes, and the loading and saving of all these. Dock sides travel as numbers 0 to 3 and are
 * turned into area bits through one table, which the menu, the click handler and the configuration
 * share. The widget is reached through FloatingWidget, which may give null, and the application
 * through the global Map, tested before each use. BuildMenu must run before the popup opens,
 * because MenuPopup uses the items unchecked; SetAngleFormat and SetCfgFrame may be called
 * earlier.
 */
#include "kernel/forms/MapGUITool.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRandomGenerator>
#include <QScreen>
#include <QToolButton>
#include <cmath>

// Indexed by the numeric value of TSettingMapAngleFormat: BuildMenu casts the index back to that
// type, so the order here must follow the enumeration.
const std::array<QString, 4> SettingAngleFormatCaptions = {
    QStringLiteral("společný"), QStringLiteral("ve stupních"), QStringLiteral("v radiánech"),
    QStringLiteral("v gradech")};

namespace {

// The areas by dock number 0 top, 1 bottom, 2 left, 3 right (the bits of
// Qt::DockWidgetArea and Qt::ToolBarArea alike).
constexpr std::array<int, 4> AreaBits = {0x4, 0x8, 0x1, 0x2};
// Configuration keys by dock number; LoadCommon and SaveCommon both use them, so changing one
// orphans the stored settings.
const std::array<QString, 4> DockKeys = {QStringLiteral("DockableTo\\Top"), QStringLiteral("DockableTo\\Bottom"),
                                         QStringLiteral("DockableTo\\Left"), QStringLiteral("DockableTo\\Right")};
const std::array<QString, 4> DockCaptions = {QStringLiteral("Nahoře"), QStringLiteral("Dole"),
                                             QStringLiteral("Vlevo"), QStringLiteral("Vpravo")};


} // namespace

// A replaceable source of random numbers giving 0 to Bound - 1. A Bound of zero or less gives 0,
// since Qt's bounded() needs a positive limit.
std::function<int(int)> TMapGUITool::RandomBelow = [](int Bound) {
    return Bound > 0 ? int(QRandomGenerator::global()->bounded(Bound)) : 0;
};

// A number outside 0 to 3, such as -1 for floating, gives 0, which is no area at all.
int DockAreaBit(int Dock) { return Dock >= 0 && Dock < 4 ? AreaBits[size_t(Dock)] : 0; }

// Matches one single bit: 0x8 gives 1, while 0 or a combination such as 0xC gives -1.
int DockOfArea(int AreaBit)
{
    for (int i = 0; i < 4; ++i)
        if (AreaBits[size_t(i)] == AreaBit)
            return i;
    return -1;
}

TMapGUITool::~TMapGUITool()
{
    // The menu's items call this tool: they go with it.
    delete FPopup;
}

// May be called before the menu exists; BuildMenu then applies the same visibility rule to the new
// item.
void TMapGUITool::SetCfgFrame(const QString& Value)
{
    FCfgFrame = Value;
    if (mniCfg)
        mniCfg->setVisible(!FCfgFrame.isEmpty());
}

// Keeps two values: the setting as chosen, which may be safCommon, and the effective format it
// resolves to. AngleFormatChanged is called only when the effective one changes, so going from
// safCommon to safDeg while the common format is afDeg moves the check mark and nothing else.
void TMapGUITool::SetAngleFormat(TSettingMapAngleFormat Value)
{
    // safCommon is never skipped, because the configured format behind it may have changed
    // although the setting has not. FAngleFormatSet lets the first call through even when the
    // value equals the initial one.
    if (FAngleFormatSet && Value == FSettingAngleFormat && Value != safCommon)
        return;
    FAngleFormatSet = true;
    FSettingAngleFormat = Value;
    TMapAngleFormat common = afDeg;
    if (Map)
        if (const ICfgMgrPtr cfg = Map->GetCfg())
            common = cfg->GetAngleFormat();
    TMapAngleFormat effective = common;
    switch (Value) {
    case safDeg:
        effective = afDeg;
        break;
    case safRad:
        effective = afRad;
        break;
    case safGrad:
        effective = afGrad;
        break;
    case safCommon:
        break;
    }
    const TMapAngleFormat old = FAngleFormat;
    FAngleFormat = effective;
    // The items exist only after BuildMenu. Their group is exclusive, so checking one unchecks the
    // others.
    if (AngleFormatItems[0])
        AngleFormatItems[size_t(Value)]->setChecked(true);
    if (old != effective)
        AngleFormatChanged(old, effective);
}

void TMapGUITool::UpdateControls()
{
    // Passing the present setting again looks idle, but under safCommon it picks up a changed
    // common format.
    SetAngleFormat(FSettingAngleFormat);
    if (mniCfg)
        mniCfg->setVisible(!FCfgFrame.isEmpty());
}

// Falls back to 100 when there is no map or no configuration.
int ConfiguredControlSize()
{
    if (Map)
        if (const ICfgMgrPtr cfg = Map->GetCfg())
            return cfg->GetControlSize();
    return 100;
}

// Scales from the size last applied to the configured one, for example from 100 to 150. The new
// size must be remembered afterwards, or the next call would scale the already scaled controls
// again.
void TMapGUITool::RefreshCfg()
{
    const int size = ConfiguredControlSize();
    if (size == CurrentControlSize || size <= 0)
        return;
    ScaleToolControls(FloatingWidget(), CurrentControlSize, size);
    CurrentControlSize = size;
}

void TMapGUITool::ModeStarted(TOperatingModeType Mode)
{
    if (!DependentModes.Contains(Mode))
        return;
    ActivateDependentMode();
    if (AutoShow)
        if (QWidget* w = FloatingWidget(); w && w->isHidden()) {
            // Marks the widget as shown by the mode, not by the user, and does so before it
            // becomes visible. A widget that was already showing gets no mark.
            w->setProperty(cShownWithModeProperty, true);
            SetToolVisible(true);
        }
}

void TMapGUITool::ModeEnded(TOperatingModeType Mode)
{
    if (!DependentModes.Contains(Mode))
        return;
    DeactivateDependentMode();
    // Hides the widget whether or not the mode had shown it, then clears the mark for the next
    // start.
    if (AutoHide) {
        SetToolVisible(false);
        if (QWidget* w = FloatingWidget())
            w->setProperty(cShownWithModeProperty, false);
    }
}

void TMapGUITool::SetItemImage(QAction* Item, int Image) { SetActionImage(Item, Image); }

void TMapGUITool::BuildMenu(QObject* Owner, const TMenuTexts& Texts, const std::function<void()>& AfterDockable)
{
    (void)Owner;
    // Created without a parent, so no Qt object frees it; the destructor does.
    FPopup = new QMenu();
    FPopup->setObjectName(QStringLiteral("PopupMenu"));
    mniShowTools = FPopup->addMenu(QStringLiteral("Zobrazit nástroje"));
    mniShowTools->setObjectName(QStringLiteral("mniShowTools"));
    mniShowTools->menuAction()->setToolTip(QStringLiteral("Zobrazit / skrýt panely nástrojů"));
    mniShowTools->menuAction()->setStatusTip(QStringLiteral("Zobrazit / skrýt panely nástrojů"));
    // Refilled at each opening, so the list follows the tools present at that moment; without
    // clearing first, the entries would pile up. With no map or GUI the submenu stays empty.
    QObject::connect(mniShowTools, &QMenu::aboutToShow, mniShowTools, [this] {
        mniShowTools->clear();
        if (Map)
            if (const IMapGUIPtr gui = Map->GetGUI())
                gui->CreateMenuVisibilityItems(mniShowTools);
    });
    auto item = [&](const QString& Name, const QString& Caption, const QString& Hint) {
        QAction* a = FPopup->addAction(Caption);
        a->setObjectName(Name);
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        return a;
    };
    AutoShowMnu = item(QStringLiteral("AutoShowMnu"), Texts.AutoShow,
                       QStringLiteral("Automaticky zobrazovat panel s nástroji při zahájení režimu"));
    AutoShowMnu->setCheckable(true);
    // The handlers here listen to triggered, which setChecked does not emit, so MenuPopup and
    // SetAngleFormat can set check marks without running them.
    QObject::connect(AutoShowMnu, &QAction::triggered, AutoShowMnu, [this] { AutoShow = !AutoShow; });
    AutoHideMnu = item(QStringLiteral("AutoHideMnu"), Texts.AutoHide,
                       QStringLiteral("Automaticky skrývat panel s nástroji při ukončení režimu"));
    AutoHideMnu->setCheckable(true);
    QObject::connect(AutoHideMnu, &QAction::triggered, AutoHideMnu, [this] { AutoHide = !AutoHide; });
    mniDockableTo = FPopup->addMenu(Texts.DockableTo);
    mniDockableTo->setObjectName(QStringLiteral("mniDockableTo"));
    mniDockableTo->menuAction()->setToolTip(Texts.DockableToHint);
    mniDockableTo->menuAction()->setStatusTip(Texts.DockableToHint);
    const std::array<QString, 4> names = {QStringLiteral("mniTopDockable"), QStringLiteral("mniBottomDockable"),
                                          QStringLiteral("mniLeftDockable"), QStringLiteral("mniRightDockable")};
    for (int i = 0; i < 4; ++i) {
        QAction* a = mniDockableTo->addAction(DockCaptions[size_t(i)]);
        a->setObjectName(names[size_t(i)]);
        a->setProperty("Tag", i);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, a, [this, i] { DockableClick(i); });
        DockableItems[size_t(i)] = a;
    }
    // Runs at this point so that items it appends to the popup land between the dock submenu and
    // the separator.
    if (AfterDockable)
        AfterDockable();
    FPopup->addSeparator();
    mniAngleFormat = FPopup->addMenu(QStringLiteral("Formát úhlů"));
    mniAngleFormat->setObjectName(QStringLiteral("mniAngleFormat"));
    // The submenu starts hidden, yet its items are always made, because MenuPopup indexes them
    // without a test.
    mniAngleFormat->menuAction()->setVisible(false);
    auto* group = new QActionGroup(mniAngleFormat);
    group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        QAction* a = mniAngleFormat->addAction(SettingAngleFormatCaptions[size_t(i)]);
        a->setCheckable(true);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, a,
                         [this, i] { SetAngleFormat(static_cast<TSettingMapAngleFormat>(i)); });
        AngleFormatItems[size_t(i)] = a;
    }
    AngleFormatItems[size_t(FSettingAngleFormat)]->setChecked(true);
    mniCfg = item(QStringLiteral("mniCfg"), QStringLiteral("Vlastnosti"), QStringLiteral("Nastavení vlastností"));
    SetItemImage(mniCfg, PropertiesMenuImage);
    mniCfg->setVisible(!FCfgFrame.isEmpty());
    QObject::connect(mniCfg, &QAction::triggered, mniCfg, [this] { CfgClick(); });
    QObject::connect(FPopup, &QMenu::aboutToShow, FPopup, [this] { MenuPopup(); });
}

// Brings the check marks in line with the tool's state just before showing, as that state can also
// change outside the menu, for instance in LoadCommon. The auto-show and auto-hide items appear
// only for a tool with dependent modes.
void TMapGUITool::MenuPopup()
{
    const bool dependent = !DependentModes.IsEmpty();
    AutoShowMnu->setVisible(dependent);
    AutoHideMnu->setVisible(dependent);
    AutoShowMnu->setChecked(AutoShow);
    AutoHideMnu->setChecked(AutoHide);
    const int places = DockPlaces();
    for (int i = 0; i < 4; ++i)
        DockableItems[size_t(i)]->setChecked(places & AreaBits[size_t(i)]);
    AngleFormatItems[size_t(FSettingAngleFormat)]->setChecked(true);
    // Declared before it is assigned because the lambda calls itself by reference to descend into
    // submenus. Images are set after the check marks, from which they are chosen; items that are
    // not checkable keep their own image.
    std::function<void(QMenu*)> images;
    images = [&](QMenu* Menu) {
        for (QAction* a : Menu->actions()) {
            if (a->menu())
                images(a->menu());
            else if (a->isCheckable())
                SetItemImage(a, a->isChecked() ? CheckedMenuImage : UncheckedMenuImage);
        }
    };
    images(FPopup);
}

// Toggles one side as a permitted dock place: with places 0xC, clicking dock 0 (bit 0x4) leaves
// 0x8, and clicking it again restores 0xC. Dock must be 0 to 3.
void TMapGUITool::DockableClick(int Dock)
{
    const int bit = AreaBits[size_t(Dock)];
    const int places = DockPlaces();
    if (places & bit) {
        // A tool docked on the side being forbidden is set floating first, so it is not left
        // docked where it may no longer be.
        if (CurrentDock() == Dock)
            SetCurrentDock(-1);
        SetDockPlaces(places & ~bit);
    } else {
        SetDockPlaces(places | bit);
    }
}

void TMapGUITool::CfgClick()
{
    if (!Map)
        return;
    const ICfgMgrPtr cfg = Map->GetCfg();
    if (!cfg)
        return;
    const ISysAdminMgrPtr admin = Map->GetSysAdmin();
    // User 0 is passed when there is no administration manager.
    cfg->EditCfg(admin ? admin->ActiveUser() : 0, FCfgFrame);
}

// The present values serve as defaults, so a missing key leaves its setting as it was; only
// FloatPos falls back to the caller's position.
void TMapGUITool::LoadCommon(const IMapCfgStoragePtr& Cfg, const QString& Section, const QPoint& DefaultFloatPos)
{
    FDockRow = Cfg->ReadInteger(Section, QStringLiteral("DockRow"), FDockRow);
    FDockPos = Cfg->ReadInteger(Section, QStringLiteral("DockPos"), FDockPos);
    const QPoint floatPos = Cfg->ReadPoint(Section, QStringLiteral("FloatPos"), DefaultFloatPos);
    // -2 stands for a missing key, since -1 is a real value meaning floating. A stored 2 docks
    // left, a stored 7 is out of range and becomes -1, and a missing key leaves the dock alone.
    const int current = Cfg->ReadInteger(Section, QStringLiteral("CurrentDock"), -2);
    const int last = Cfg->ReadInteger(Section, QStringLiteral("LastDock"), -2);
    if (last != -2)
        FLastDock = last >= 0 && last < 4 ? last : -1;
    if (current != -2)
        SetCurrentDock(current >= 0 && current < 4 ? current : -1);
    // Tested after the dock has been restored: a docked widget must not be moved.
    if (QWidget* w = FloatingWidget(); w && CurrentDock() < 0)
        w->move(floatPos);
    AutoShow = Cfg->ReadBoolean(Section, QStringLiteral("AutoShow"), AutoShow);
    AutoHide = Cfg->ReadBoolean(Section, QStringLiteral("AutoHide"), AutoHide);
    SetAngleFormat(Cfg->ReadMapAngleFormat(Section, QStringLiteral("AngleFormat"), FSettingAngleFormat));
    int places = DockPlaces();
    for (int i = 0; i < 4; ++i) {
        const int bit = AreaBits[size_t(i)];
        // Each side defaults to its own bit, so starting from 0xC with only Top stored as false
        // gives 0x8.
        if (Cfg->ReadBoolean(Section, DockKeys[size_t(i)], places & bit))
            places |= bit;
        else
            places &= ~bit;
    }
    SetDockPlaces(places);
}

void TMapGUITool::SaveCommon(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteInteger(Section, QStringLiteral("DockRow"), FDockRow);
    Cfg->WriteInteger(Section, QStringLiteral("DockPos"), FDockPos);
    if (QWidget* w = FloatingWidget())
        Cfg->WritePoint(Section, QStringLiteral("FloatPos"), w->pos());
    const int current = CurrentDock();
    // FLastDock is replaced only while docked, so a tool floating now is saved with CurrentDock -1
    // and still keeps, say, LastDock 2.
    if (current >= 0)
        FLastDock = current;
    Cfg->WriteInteger(Section, QStringLiteral("CurrentDock"), current);
    Cfg->WriteInteger(Section, QStringLiteral("LastDock"), FLastDock);
    Cfg->WriteBoolean(Section, QStringLiteral("AutoShow"), AutoShow);
    Cfg->WriteBoolean(Section, QStringLiteral("AutoHide"), AutoHide);
    // Stores the setting, not the effective format, so a tool on safCommon goes on following the
    // common format after loading.
    Cfg->WriteMapAngleFormat(Section, QStringLiteral("AngleFormat"), FSettingAngleFormat);
    const int places = DockPlaces();
    for (int i = 0; i < 4; ++i)
        Cfg->WriteBoolean(Section, DockKeys[size_t(i)], places & AreaBits[size_t(i)]);
}

void TMapGUITool::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCommon(Cfg, Section, QPoint(350, 120));
    SetToolVisible(Cfg->ReadBoolean(Section, QStringLiteral("Visible"), DefaultVisible));
    // Comes last, because it corrects the position that LoadCommon has just restored, which may
    // lie on a screen no longer connected.
    KeepOnScreen();
}

void TMapGUITool::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCommon(Cfg, Section);
    Cfg->WriteBoolean(Section, QStringLiteral("Visible"), ToolVisible());
}

// Asks isHidden and not isVisible: a widget whose parent window is not showing still counts as
// visible, so its state is saved correctly.
bool TMapGUITool::ToolVisible() const
{
    const QWidget* w = FloatingWidget();
    return w && !w->isHidden();
}

void TMapGUITool::SetToolVisible(bool Value)
{
    if (QWidget* w = FloatingWidget())
        w->setVisible(Value);
}

// Prefers the map's main form; otherwise Owner itself, or null when Owner is not a QMainWindow.
QMainWindow* TMapGUITool::MainWindowOf(QWidget* Owner)
{
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapMainForm* form = gui->GetMainForm())
                if (QMainWindow* main = form->GetForm())
                    return main;
    return qobject_cast<QMainWindow*>(Owner);
}

void TMapGUITool::RegisterToolActions(QObject* Actions)
{
    // findChildren searches recursively, so actions nested deeper under Actions are registered
    // too.
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapActions* actions = gui->GetActions())
                for (QAction* a : Actions->findChildren<QAction*>())
                    actions->RegisterAction(a);
}

void TMapGUITool::PlaceFloatingAtRandom()
{
    QWidget* w = FloatingWidget();
    if (!w)
        return;
    QWidget* client = nullptr;
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapMainForm* form = gui->GetMainForm())
                client = form->Control();
    if (!client)
        return;
    const int x = RandomBelow(client->width());
    const int y = RandomBelow(client->height());
    const QPoint local(x, y);
    // The point is drawn in client coordinates, x from 0 to 799 for a client 800 wide, and
    // converted to the global ones a floating window is moved in. Near the right or bottom edge
    // the widget could overhang the screen, hence the call that follows.
    w->move(client->mapToGlobal(local));
    KeepOnScreen();
}

void TMapGUITool::KeepOnScreen()
{
    QWidget* w = FloatingWidget();
    if (!w || CurrentDock() >= 0)
        return;
    // Judged by the top left corner alone; a corner on no screen falls back to the primary one.
    const QScreen* screen = QGuiApplication::screenAt(w->pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QPoint p = w->pos();
    // With an area from 0 to 1919 and a widget 300 wide, x = 1800 becomes 1619. For a widget wider
    // than the area the upper limit would drop below the lower one, which std::clamp does not
    // allow; std::max prevents that and the widget is aligned left.
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - w->width())));
    p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - w->height())));
    w->move(p);
}
