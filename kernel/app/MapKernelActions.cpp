/*
 * Builds the program's basic commands as one action module: ending and clearing modes, undo,
 * clipboard, selection, window arrangement, help, cache, screen lock and logout. The constructor
 * creates the actions from a table and connects them; Activate then places them in the main menu,
 * while UpdateActions and RefreshRights set what is enabled and visible. Handlers fetch the mode
 * dispatcher, the window list and the configuration from the global registry at the moment of use
 * and test for null, because a login replaces them. Commands that free menus or this module are
 * postponed through AfterTheMenus. RegisterKernelActions only leaves a factory behind, so it has
 * to run before the login that builds the GUI.
 */
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/CfgActions.h"
#include "kernel/app/ArchiveActions.h"
#include "kernel/app/AscActions.h"
#include "kernel/app/LocalizationActions.h"
#include "kernel/app/TbDataInfo.h"
#include "kernel/app/AboutApp.h"
#include "kernel/app/NewsDlg.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/gui/PictureFiles.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/StreetView.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/browsers/gui/TemplateBrw.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/OptionalMsgDlg.h"
#include "kernel/forms/ToolHintsDlg.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/MapObjects.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <functional>

// The parts of one right's path. RefreshRights joins them with a backslash and asks for
// "Settings\Templates\Brw".
const QStringList TMapKernelActions::TemplateRight = {QStringLiteral("Settings"), QStringLiteral("Templates"),
                                                       QStringLiteral("Brw")};
// Section and key under which the save dialog's last file type is kept. MapWindowToFileExecute
// both reads and writes there, so changing either one drops the choice users have stored.
const QString TMapKernelActions::FilterIndexSection = QStringLiteral("Windows");
const QString TMapKernelActions::FilterIndexKey = QStringLiteral("SaveToFile\\FilterIndex");

// A replaceable function, like the two after it. The places that call them test for an empty
// function first, so clearing one is allowed.
std::function<QString()> TMapKernelActions::ProgramFolder = [] { return QCoreApplication::applicationDirPath(); };
// A false result means the desktop could not open the address; OpenHelpDocument turns it into an
// error message.
std::function<bool(const QUrl&)> TMapKernelActions::OpenUrl = [](const QUrl& Url) {
    return QDesktopServices::openUrl(Url);
};
// One caption and mask pair, appended as it stands behind the picture types. Standing last, it
// leaves the filter indexes of the picture types unchanged.
std::function<QString()> TMapKernelActions::PdfFilterEntry = [] {
    return QStringLiteral("Portable document format (*.pdf)|*.pdf|");
};

namespace {

// The image of the shift command while the mode's extended options are on.
constexpr int ShiftOnImage = 518;
// Also the image the action starts with in the constructor's table; ApplyShiftImage switches
// between the two.
constexpr int ShiftOffImage = 517;

// The mode dispatcher of the moment, or null. It must not be kept between commands: each login
// puts a fresh one into the registry, and a stored pointer would go on addressing the old one.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// Null when the registry or its GUI is absent, as before a login. Callers treat that as having no
// map window.
IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

// Null when the registry or its configuration manager is absent. Callers then use their defaults
// and store nothing.
IMapCfgStoragePtr Desktop()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Without the administration service this gives a default-built record, so callers can read its
// fields without a test.
TUserRec ActiveUser()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetActiveUserRec() : TUserRec();
}

// The hourglass for the length of a command.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so one wait may run inside another. The destructor
    // takes off exactly one entry, also on an early return or an exception.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set and take off an entry that
    // belongs to someone else.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Share as a whole per cent, rounded to the nearest: 1 of 3 gives "33 %", 1 of 8 (12.5) gives "13
// %". A Whole of zero or less gives "0 %" in place of a division by zero, which is what an unused
// cache needs.
QString Percent(double Part, double Whole)
{
    return QString::number(Whole > 0 ? std::lround(Part / Whole * 100) : 0) + QStringLiteral(" %");
}

// Label and Value are plain text and are escaped here; markup passed in would appear literally in
// the report.
void ReportRow(THtmlReport& Report, const QString& Label, const QString& Value)
{
    Report.Add(QStringLiteral("<tr><td>") + Label.toHtmlEscaped() + QStringLiteral("</td><td align=\"right\">") +
               Value.toHtmlEscaped() + QStringLiteral("</td></tr>"));
}

// The heading spans two columns because ReportRow writes two cells; a change to the number of
// cells has to be made in both.
void ReportHeader(THtmlReport& Report, const QString& Caption)
{
    Report.Add(QStringLiteral("<tr><th colspan=\"2\">") + Caption.toHtmlEscaped() + QStringLiteral("</th></tr>"));
}

// Runs Fn from the event loop once the command that asks has returned and
// no menu of the main menu is inside its handler any more: Fn frees the
// menus (a new window rebuilds the window list, the logout and the close free
// them all), and a command may let events through before it returns.
void AfterTheMenus(std::function<void()> Fn, int DelayMs = 0)
{
    // Even a delay of 0 only queues the call. While a menu is still busy the function hands Fn on
    // to a new timer of 20 ms, which waits without spinning and still runs Fn once. The timer's
    // context is the application and not a module, since the module that asked may be gone by the
    // time Fn runs.
    QTimer::singleShot(DelayMs, qApp, [Fn = std::move(Fn)]() mutable {
        if (MainMenuBusy())
            AfterTheMenus(std::move(Fn), 20);
        else
            Fn();
    });
}

} // namespace

// Creates every action before it returns, because the registry registers the module's actions
// right after construction. Menus are not touched here; that waits for Activate.
TMapKernelActions::TMapKernelActions(QObject* Owner) : TMapActionModule(Owner)
{
    // The name by which FindActionModule finds this module.
    setObjectName(QStringLiteral("MapKernelActions"));
    // One row describes one action. Field points at the member that receives the created action,
    // so a row both creates and assigns it. Activate and UpdateActions use these members without a
    // null test, so a new member needs its row before it is used there.
    struct TDef
    {
        QAction** Field;
        const char* Name;
        const char* Category;
        const char* Caption;
        const char* Hint;
        TShortCut ShortCut;
        int Image;
    };
    // Named keys are converted through Qt's key sequences, so that they share the encoding of the
    // sc modifiers they are combined with below.
    const TShortCut enter = KeySequenceToShortCut(QKeySequence(Qt::Key_Return));
    const TShortCut esc = KeySequenceToShortCut(QKeySequence(Qt::Key_Escape));
    const TShortCut backspace = KeySequenceToShortCut(QKeySequence(Qt::Key_Backspace));
    const TShortCut del = KeySequenceToShortCut(QKeySequence(Qt::Key_Delete));
    const TShortCut ins = KeySequenceToShortCut(QKeySequence(Qt::Key_Insert));
    // A letter key is the code of its upper-case character: 'N' is 78, and Ctrl+N becomes scCtrl |
    // 78.
    const auto key = [](char C) { return TShortCut(C); };
    const TShortCut f4 = KeySequenceToShortCut(QKeySequence(Qt::Key_F4));
    // Names must be unique across all modules without regard to case, or registration raises. A
    // shortcut of 0 means none. The actions ending in 2 repeat undo, redo, cut, copy and paste
    // under a second key, such as Shift+Delete for cut, because a row holds just one shortcut.
    const TDef defs[] = {
        {&A_AcceptMode, "A_AcceptMode", "Režimy", "Ukončit reřim", "Ukončit aktivní režim, uložit změny", enter, 1},
        {&A_CancelMode, "A_CancelMode", "Režimy", "Přerušit režim", "Přesušit aktivní režim", esc, 2},
        {&A_NewWindow, "A_NewWindow", "Okna", "Nové okno", "Otevře nové mapové okno", TShortCut(scCtrl | key('N')),
         192},
        {&A_ClearMode, "A_ClearMode", "Režimy", "Vyčistit režim", "Vymazat všechny změny v aktivním režimu",
         TShortCut(scCtrl | backspace), 39},
        {&A_ShiftMode, "A_ShiftMode", "Režimy", "Rozšířené možnosti ", "Rozšířené možnosti aktivního režimu", 0,
         ShiftOffImage},
        {&A_Undo2, "A_Undo2", "Úpravy\\Alternativní akce", "Zpět", "Vrátit o krok zpět", TShortCut(scAlt | backspace),
         75},
        {&A_Redo2, "A_Redo2", "Úpravy\\Alternativní akce", "Opakovat", "Obnovit poslední vrácený krok",
         TShortCut(scShift | scAlt | backspace), 76},
        {&A_Cut2, "A_Cut2", "Úpravy\\Alternativní akce", "Vyjmout",
         "Odebere vybrané objekty a přesune je do schránky", TShortCut(scShift | del), 77},
        {&A_Copy2, "A_Copy2", "Úpravy\\Alternativní akce", "Kopírovat", "Zkopíruje vybrané objekty do schránky",
         TShortCut(scCtrl | ins), 78},
        {&A_Paste2, "A_Paste2", "Úpravy\\Alternativní akce", "Vložit", "Vloží objekty ze schránky do aktivní vrstvy",
         TShortCut(scShift | ins), 79},
        {&A_SelectAll, "A_SelectAll", "Výběr", "Vybrat vše", "Vybrat všechny objekty", TShortCut(scCtrl | key('A')),
         -1},
        {&A_InvertSelect, "A_InvertSelect", "Výběr", "Invertovat výběr", "Invertovat výběr všech objektů",
         TShortCut(scCtrl | key('B')), -1},
        {&A_UnselectAll, "A_UnselectAll", "Výběr", "Vyprázdnit výběr", "Vyprázdnit výběr všech objektů", 0, -1},
        {&A_Cascade, "A_Cascade", "Okna\\Uspořádat", "na sebe", "Uspořádat okna na sebe do kaskády", 0, -1},
        {&A_TileV, "A_TileV", "Okna\\Uspořádat", "vedle sebe", "Uspořádat okna vodorovně vedle sebe", 0, -1},
        {&A_TileH, "A_TileH", "Okna\\Uspořádat", "pod sebe", "Uspořádat okna svisle pod sebe", 0, -1},
        {&A_RestoreMessages, "A_RestoreMessages", "Nastavení\\Zprávy", "Znovu zobrazovat nepovinné zprávy",
         "Všechny zprávy, u kterých byla zaškrtnuta volba \r\n\"příště nezobrazovat\", se začnou znovu zobrazovat", 0,
         -1},
        {&A_OptionalMessages, "A_OptionalMessages", "Nastavení\\Zprávy", "Správce nepovinných zpráv ...",
         "Nastavení zpráv u nichž byla zaškrtnuta volba \"příště nezobrazovat\"", 0, -1},
        {&A_Undo, "A_Undo", "Úpravy", "Zpět", "Vrátit o krok zpět", TShortCut(scCtrl | key('Z')), 75},
        {&A_Redo, "A_Redo", "Úpravy", "Opakovat", "Obnovit poslední vrácený krok", TShortCut(scCtrl | key('Y')), 76},
        {&A_Cut, "A_Cut", "Úpravy", "Vyjmout", "Odebere vybrané objekty a přesune je do schránky",
         TShortCut(scCtrl | key('X')), 77},
        {&A_Copy, "A_Copy", "Úpravy", "Kopírovat", "Zkopíruje vybrané objekty do schránky",
         TShortCut(scCtrl | key('C')), 78},
        {&A_Paste, "A_Paste", "Úpravy", "Vložit", "Vloží objekty i s jejich databázemi, zachová vrstvu ",
         TShortCut(scCtrl | key('V')), 79},
        {&A_Delete, "A_Delete", "Úpravy", "Vymazat", "Vymazat vybrané objekty", del, 155},
        {&A_MapWindowToClipboard, "A_MapWindowToClipboard", "Systém\\Obsah mapového okna", "do schránky",
         "Uloží obsah mapového okna do schránky operačního systému", 0, -1},
        {&A_MapWindowToFile, "A_MapWindowToFile", "Systém\\Obsah mapového okna", "do souboru ...",
         "Uloží obsah mapového okna do souboru ve formátu bmp, gif nebo jpg", 0, -1},
        {&A_MapWindowToPrinter, "A_MapWindowToPrinter", "Systém\\Obsah mapového okna", "na tiskárnu ...",
         "Vytiskne obsah mapového okna", 0, -1},
        {&A_GrfCacheEmpty, "A_GrfCacheEmpty", "Nastavení\\Vyrovnávací paměť", "Vyprázdnit ",
         "Vyprázdnění vyrovnávací paměti", 0, -1},
        {&A_GrfCacheInfo, "A_GrfCacheInfo", "Nastavení\\Vyrovnávací paměť", "Využití",
         "Informace o chodu vyrovnávací paměti", 0, -1},
        {&actStreetViewAccess, "actStreetViewAccess", "Systém", "Statistika přístupů StreetView ...", "", 0, -1},
        {&A_SystemLock, "A_SystemLock", "Systém", "Zamknout",
         "Uzamkne ovládání programu dokud se nezadá uživatelovo heslo", TShortCut(scShift | scCtrl | key('Z')), 279},
        {&A_Logout, "A_Logout", "Systém", "Odhlášení uživatele",
         "Odhlásit aktivního uživatele a přihlásit se jako nový uživatel", 0, -1},
        {&A_Exit, "A_Exit", "Systém", "Konec", "Ukončení programu", TShortCut(scAlt | f4), 45},
        {&A_ToolHints, "A_ToolHints", "Nápověda", "Rady a tipy ...",
         "Rady a tipy, ketré se vyvolávají v době nečinnosti mapy", 0, -1},
        {&A_News, "A_News", "Nápověda", "Novinky ...", "", 0, -1},
        {&A_AboutApp, "A_AboutApp", "Nápověda", "O aplikaci ...", "", 0, -1},
        {&A_ClipboardClear, "A_ClipboardClear", "Úpravy", "Vyprázdnit schránku", "Vyprázdní schránku", 0, -1},
        {&A_Template, "A_Template", "Nastavení", "Šablony ...", "Správa šablon", 0, -1},
        {&A_DbMgr, "A_DbMgr", "Systém", "x Administrace databází", "", 0, -1},
        {&A_TrapShow, "A_TrapShow", "Systém", "x Informace", "", 0, -1},
        {&A_TrapClear, "A_TrapClear", "Systém", "x Vyprázdnit", "", 0, -1},
        {&A_TrapOpenTables, "A_TrapOpenTables", "Systém", "x Otevřené tabulky", "", 0, -1},
        {&A_TrapEnabled, "A_TrapEnabled", "Systém", "x běží", "", 0, -1},
    };
    // The table's literals hold Czech text in UTF-8, hence fromUtf8 for each of them.
    for (const TDef& d : defs) {
        *d.Field = AddAction(QString::fromUtf8(d.Name), QString::fromUtf8(d.Category), QString::fromUtf8(d.Caption),
                             QString::fromUtf8(d.Hint), d.Image, d.ShortCut);
    }
    // Qt flips the check mark by itself on every trigger; ShiftModeExecute afterwards sets it to
    // what the dispatcher reports.
    A_ShiftMode->setCheckable(true);

    // Turns a dispatcher method into a click handler. The method is fixed when connecting, the
    // dispatcher is looked up at the click, so the connection stays valid when a login replaces
    // the dispatcher. Without one the click does nothing.
    const auto omd = [](void (IMapOMD::*Call)()) {
        return [Call] {
            if (const IMapOMDPtr o = Omd())
                ((*o).*Call)();
        };
    };
    // An action and its double are connected to the same method, so both keys behave alike. With
    // this module as the context, the connections end when it is freed.
    connect(A_Undo, &QAction::triggered, this, omd(&IMapOMD::Undo));
    connect(A_Undo2, &QAction::triggered, this, omd(&IMapOMD::Undo));
    connect(A_Redo, &QAction::triggered, this, omd(&IMapOMD::Redo));
    connect(A_Redo2, &QAction::triggered, this, omd(&IMapOMD::Redo));
    connect(A_Cut, &QAction::triggered, this, omd(&IMapOMD::CutSelect));
    connect(A_Cut2, &QAction::triggered, this, omd(&IMapOMD::CutSelect));
    connect(A_Copy, &QAction::triggered, this, omd(&IMapOMD::CopySelect));
    connect(A_Copy2, &QAction::triggered, this, omd(&IMapOMD::CopySelect));
    connect(A_Paste, &QAction::triggered, this, omd(&IMapOMD::PasteSelect));
    connect(A_Paste2, &QAction::triggered, this, omd(&IMapOMD::PasteSelect));
    connect(A_Delete, &QAction::triggered, this, omd(&IMapOMD::DeleteSelect));
    connect(A_SelectAll, &QAction::triggered, this, omd(&IMapOMD::SelectAll));
    connect(A_UnselectAll, &QAction::triggered, this, omd(&IMapOMD::UnselectAll));
    connect(A_InvertSelect, &QAction::triggered, this, omd(&IMapOMD::InvertSelect));
    connect(A_AcceptMode, &QAction::triggered, this, omd(&IMapOMD::Accept));
    // Goes through a method of its own because not every active mode may be cancelled; see the
    // limit in CancelModeExecute.
    connect(A_CancelMode, &QAction::triggered, this, [this] { CancelModeExecute(); });
    // Clearing is asked of the running mode itself and not of the dispatcher, so it needs a second
    // null test for the case that no mode runs.
    connect(A_ClearMode, &QAction::triggered, this, [] {
        if (const IMapOMDPtr o = Omd())
            if (const auto mode = o->RunningActiveMode())
                mode->Clear();
    });
    connect(A_ShiftMode, &QAction::triggered, this, [this] { ShiftModeExecute(); });
    // The same pattern as omd above, for methods of the window list.
    const auto windows = [](void (IMapWindows::*Call)()) {
        return [Call] {
            if (const IMapWindowsPtr w = Windows())
                ((*w).*Call)();
        };
    };
    // A new window rebuilds the window menu whose item was chosen: it opens
    // once the menu has finished with the click.
    connect(A_NewWindow, &QAction::triggered, this, [] {
        AfterTheMenus([] {
            if (const IMapWindowsPtr w = Windows())
                w->CreateNew(true);
        });
    });
    // As their captions say, TileV puts the windows side by side and TileH one below the other.
    connect(A_Cascade, &QAction::triggered, this, windows(&IMapWindows::ArrangeCascade));
    connect(A_TileV, &QAction::triggered, this, windows(&IMapWindows::ArrangeTileVertical));
    connect(A_TileH, &QAction::triggered, this, windows(&IMapWindows::ArrangeTileHorizontal));
    // The close logs out, which frees the menus and tool bars, and with them
    // the one whose click is still being handled: it runs once the command
    // has returned.
    connect(A_Exit, &QAction::triggered, this, [] {
        AfterTheMenus([] {
            // The main window is asked for only now, after the wait, and may be gone by then.
            if (TMapMainForm* main = MapMainForm())
                main->close();
        });
    });
    connect(A_RestoreMessages, &QAction::triggered, this, [this] { RestoreMessagesExecute(); });
    connect(A_OptionalMessages, &QAction::triggered, this, [] { TfrmOptionalMsg::Execute(); });
    connect(A_ToolHints, &QAction::triggered, this, [] { TToolHintsDlg::Execute(); });
    connect(A_News, &QAction::triggered, this, [this] { NewsExecute(); });
    connect(A_AboutApp, &QAction::triggered, this, [this] { AboutAppExecute(); });
    connect(A_Template, &QAction::triggered, this, [] { TTemplateBrw::Execute(); });
    connect(A_MapWindowToClipboard, &QAction::triggered, this, [this] { MapWindowToClipboardExecute(); });
    connect(A_MapWindowToFile, &QAction::triggered, this, [this] { MapWindowToFileExecute(); });
    connect(A_MapWindowToPrinter, &QAction::triggered, this, [this] { MapWindowToPrinterExecute(); });
    connect(A_GrfCacheEmpty, &QAction::triggered, this, [this] { GrfCacheEmptyExecute(); });
    connect(A_GrfCacheInfo, &QAction::triggered, this, [this] { GrfCacheInfoExecute(); });
    connect(actStreetViewAccess, &QAction::triggered, this, [this] { StreetViewAccessExecute(); });
    // The statistics come with a piece that gives their file.
    RequirePiece(actStreetViewAccess, [] { return bool(StreetViewAccessFile); }, NotBuiltReason);
    connect(A_ClipboardClear, &QAction::triggered, this, [this] { ClipboardClearExecute(); });
    connect(A_SystemLock, &QAction::triggered, this, [this] { SystemLockExecute(); });
    connect(A_Logout, &QAction::triggered, this, [this] { LogoutExecute(); });
    // The clipboard command's caption follows the clipboard whenever it is asked.
    connect(A_ClipboardClear, &QAction::hovered, this, [this] { UpdateClipboardClearCaption(); });
    // A change only marks the count as unknown. The counting itself waits until the caption is
    // next needed, so copying in other programs costs nothing here.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { FClipboardCount = -1; });

    // One dialog lives as long as the module. Name, filter and filter index are set anew before
    // each showing, so the values given here are only a start.
    FSaveDlg = std::make_unique<TFileDialog>(
        QFileDialog::AcceptSave, TOpenOptions{ofOverwritePrompt, ofNoReadOnlyReturn, ofPathMustExist});
    FSaveDlg->SetDefaultExt(QStringLiteral(".bmp"));
    FSaveDlg->SetFileName(QStringLiteral("Picture"));
}

// The application object may already be gone, hence the test. Removing a filter that Deactivate
// has taken off before is harmless in Qt.
TMapKernelActions::~TMapKernelActions()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// Hangs the commands into the top menus that exist; a menu that is not found is skipped together
// with its entries. The key filter is installed before the menu is asked for, so the Shift key
// works even without a main menu.
void TMapKernelActions::Activate()
{
    // The shift command has no key of its own: the Shift key pressed and
    // released alone runs it.
    if (qApp)
        qApp->installEventFilter(this);
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    // Adds one entry under Parent. Positions are fractions so that an entry can go between two
    // whole numbers: 5.5 puts the lock between the window submenu at 5 and the logout at 6. A null
    // Action is allowed and leaves the entry without a command.
    const auto item = [](const IMapMenuItemPtr& Parent, const QString& Tag, QAction* Action, double Position = -1) {
        const IMapMenuItemPtr i = Parent->Add(mikItem, Tag, Position);
        if (Action)
            i->SetAction(Action);
        return i;
    };
    // Adds a submenu heading. It has no action that could supply its text, so the caption is set
    // here; the returned item is the parent for the entries below it.
    const auto sub = [](const IMapMenuItemPtr& Parent, const QString& Tag, const QString& Caption,
                        double Position = -1) {
        const IMapMenuItemPtr i = Parent->Add(mikItem, Tag, Position);
        i->SetCaption(Caption);
        return i;
    };
    // The tags name the entries within the menu and are separate from the action names. Here the
    // explicit positions fix the order of the three commands.
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("SelectMnu"))) {
        item(m, QStringLiteral("SelectAll"), A_SelectAll, 1);
        item(m, QStringLiteral("InvertSelect"), A_InvertSelect, 2);
        item(m, QStringLiteral("UnselectAll"), A_UnselectAll, 3);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("SystemMnu"))) {
        item(m, QStringLiteral("StreetViewAccess"), actStreetViewAccess, 2.1);
        const IMapMenuItemPtr to = sub(m, QStringLiteral("MapWindowTo"), QStringLiteral("Obsah mapového okna"), 5);
        item(to, QStringLiteral("MapWindowToClipboard"), A_MapWindowToClipboard);
        item(to, QStringLiteral("MapWindowToFile"), A_MapWindowToFile);
        item(to, QStringLiteral("MapWindowToPrinter"), A_MapWindowToPrinter);
        item(m, QStringLiteral("SystemLock"), A_SystemLock, 5.5);
        item(m, QStringLiteral("Logout"), A_Logout, 6);
        m->Add(mikSeparator);
        item(m, QStringLiteral("Exit"), A_Exit);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("SettingsMnu"))) {
        item(m, QStringLiteral("Template"), A_Template);
        const IMapMenuItemPtr messages = sub(m, QStringLiteral("Messages"), QStringLiteral("Zprávy"));
        item(messages, QStringLiteral("RestoreMessages"), A_RestoreMessages);
        item(messages, QStringLiteral("OptionalMessages"), A_OptionalMessages);
        const IMapMenuItemPtr cache = sub(m, QStringLiteral("GrfCache"), QStringLiteral("Vyrovnávací paměť"));
        item(cache, QStringLiteral("GrfCacheEmpty"), A_GrfCacheEmpty);
        item(cache, QStringLiteral("GrfCacheInfo"), A_GrfCacheInfo);
        // The entries of this group, like A_TrapOpenTables and A_DbMgr below, are added here but
        // hidden by RefreshRights.
        const IMapMenuItemPtr trap = sub(m, QStringLiteral("Trap"), QStringLiteral("x Časová analýza"));
        item(trap, QStringLiteral("TrapClear"), A_TrapClear);
        item(trap, QStringLiteral("TrapShow"), A_TrapShow);
        item(trap, QStringLiteral("TrapEnabled"), A_TrapEnabled);
        item(m, QStringLiteral("TrapOpenTables"), A_TrapOpenTables);
        item(m, QString(), A_DbMgr);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("WindowsMnu"))) {
        item(m, QString(), A_NewWindow);
        const IMapMenuItemPtr order = sub(m, QStringLiteral("OrderWindows"), QStringLiteral("Uspořádat"));
        item(order, QStringLiteral("Cascade"), A_Cascade);
        item(order, QStringLiteral("TileH"), A_TileH);
        item(order, QStringLiteral("TileV"), A_TileV);
        m->Add(mikSeparator);
        m->Add(mikMDIWindowList);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("EditMnu"))) {
        item(m, QStringLiteral("Undo"), A_Undo);
        item(m, QStringLiteral("Redo"), A_Redo);
        m->Add(mikSeparator);
        item(m, QStringLiteral("Cut"), A_Cut);
        item(m, QStringLiteral("Copy"), A_Copy);
        item(m, QStringLiteral("Paste"), A_Paste);
        // A_GrfPaste is not made by this module and is looked up by name. If it is not registered
        // by the time Activate runs, the entry is created without an action, so the module that
        // owns it has to be registered earlier.
        IMapActions* actions = Map && Map->GetGUI() ? Map->GetGUI()->GetActions() : nullptr;
        item(m, QStringLiteral("GrfPaste"), actions ? actions->Find(QStringLiteral("A_GrfPaste")) : nullptr);
        item(m, QStringLiteral("Delete"), A_Delete);
        m->Add(mikSeparator);
        item(m, QStringLiteral("ClipboardClear"), A_ClipboardClear);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("OperatingModesMnu"))) {
        m->Add(mikSeparator);
        item(m, QStringLiteral("ShiftMode"), A_ShiftMode);
        item(m, QStringLiteral("CancelMode"), A_CancelMode);
        item(m, QStringLiteral("AcceptMode"), A_AcceptMode);
        item(m, QStringLiteral("A_ClearMode"), A_ClearMode);
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("ShowMnu"))) {
        // The menu gets its entries only when it opens. It is therefore declared visible outright
        // instead of being judged by contents it does not have yet.
        m->SetOnVisible([] { return true; });
        m->SetOnPopup([](QMenu* Items) {
            if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
                gui->CreateMenuVisibilityItems(Items);
        });
    }
    if (const IMapMenuItemPtr m = menu->GetItem(QStringLiteral("HelpMnu"))) {
        m->SetOnVisible([] { return true; });
        // The menu keeps the popup handler and may outlive this module. The guarded pointer
        // becomes null when the module is freed, and opening the menu then does nothing.
        QPointer<TMapKernelActions> self(this);
        m->SetOnPopup([self](QMenu* Items) {
            if (self)
                self->FillHelpMenu(Items);
        });
    }
}

// Takes off only the key filter, so that Shift no longer runs a command. The menu entries made by
// Activate are not removed here.
void TMapKernelActions::Deactivate()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

// Rebuilds the help menu each time it opens, so a document added to or removed from the program
// folder shows up without a restart.
void TMapKernelActions::FillHelpMenu(QMenu* Menu)
{
    TWaitCursor wait;
    // QMenu deletes the actions it owns, here the document entries of the last opening. The
    // module's own actions are only taken out of the menu and are added again below.
    Menu->clear();
    Menu->addAction(A_ToolHints);
    Menu->addAction(A_News);
    Menu->addSeparator();
    const QDir folder(ProgramFolder ? ProgramFolder() : QString());
    // QDir matches the mask without regard to case unless told otherwise, so "Manual.PDF" is found
    // too. The sorting ignores case as well.
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        const QString path = f.absoluteFilePath();
        // Only the last suffix is cut from the caption: "guide.v2.pdf" appears as "guide.v2".
        QAction* a = Menu->addAction(f.completeBaseName());
        a->setObjectName(QStringLiteral("HelpDocument"));
        // The full path is captured by value, since the file list is gone when the entry is
        // clicked.
        connect(a, &QAction::triggered, Menu, [path] { OpenHelpDocument(path); });
    }
    Menu->addSeparator();
    Menu->addAction(A_AboutApp);
}

void TMapKernelActions::OpenHelpDocument(const QString& FileName)
{
    // fromLocalFile encodes characters such as "#" that would otherwise be read as a part of the
    // address. A missing OpenUrl is reported in the same way as a failed one.
    if (!OpenUrl || !OpenUrl(QUrl::fromLocalFile(FileName)))
        MessageError(QStringLiteral("Nenalezen prohlížeč pro soubory PDF!"));
}

// Sets the enabled state and some captions from the present state of the program. It runs with the
// idle updates and also directly after a shift change, so it should stay cheap. The lock, the tool
// hints, the news and the about box are not touched and keep their state.
void TMapKernelActions::UpdateActions()
{
    const IMapOMDPtr omd = Omd();
    const IMapWindowsPtr windows = Windows();
    const bool free = !IsAppState(asProcess);
    const bool window = windows && windows->GetActiveWindow();
    const int count = windows ? windows->Count() : 0;
    for (QAction* a : {A_Exit, A_RestoreMessages, A_OptionalMessages, A_GrfCacheEmpty, A_GrfCacheInfo})
        a->setEnabled(free);
    // At most four map windows: with three open the command is enabled, with the fourth it is
    // disabled. The arranging commands below need at least two.
    A_NewWindow->setEnabled(free && count < 4);
    for (QAction* a : {A_Cascade, A_TileH, A_TileV})
        a->setEnabled(free && count > 1);
    for (QAction* a : {A_MapWindowToClipboard, A_MapWindowToFile, A_MapWindowToPrinter})
        a->setEnabled(free && window);
    // True only when both a window and the dispatcher exist. The tests below rely on the short
    // circuit of &&: with w false, omd is not dereferenced, so w has to stay on the left.
    const bool w = window && omd;
    A_SelectAll->setEnabled(w && omd->CanSelectAll());
    A_UnselectAll->setEnabled(w && omd->CanUnselectAll());
    A_InvertSelect->setEnabled(w && omd->CanInvertSelect());
    A_Undo->setEnabled(w && omd->CanUndo());
    // The caption depends on the dispatcher alone, so it tests omd and not w: the text follows the
    // last step even while no window is active.
    A_Undo->setText(QStringLiteral("Zpět ") + (omd ? omd->UndoCaption() : QString()));
    A_Redo->setEnabled(w && omd->CanRedo());
    A_Redo->setText(QStringLiteral("Znovu ") + (omd ? omd->RedoCaption() : QString()));
    A_Cut->setEnabled(w && omd->CanCutSelect());
    A_Copy->setEnabled(w && omd->CanCopySelect());
    A_Paste->setEnabled(w && omd->CanPasteSelect());
    A_Delete->setEnabled(w && omd->CanDeleteSelect());
    // The clipboard may offer no data at all, hence the null test. Only the program's own object
    // format counts; text copied elsewhere leaves the command disabled.
    const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    A_ClipboardClear->setEnabled(window && clip && clip->hasFormat(TMapObjects::ClipFormat()));
    UpdateClipboardClearCaption();
    // The doubles copy the state just set on the main actions, so these lines must stay below
    // them; moved up, they would show the state of the previous update.
    A_Undo2->setEnabled(A_Undo->isEnabled());
    A_Redo2->setEnabled(A_Redo->isEnabled());
    A_Cut2->setEnabled(A_Cut->isEnabled());
    A_Copy2->setEnabled(A_Copy->isEnabled());
    A_Paste2->setEnabled(A_Paste->isEnabled());
    A_AcceptMode->setEnabled(w && omd->CanAccept());
    // The same limit as in CancelModeExecute, so the command is enabled only when it would have an
    // effect. The shift command below is less strict and needs any mode other than omNone.
    A_CancelMode->setEnabled(w && omd->ActiveMode() > 1);
    A_ClearMode->setEnabled(w && omd->CanClear());
    A_ShiftMode->setEnabled(w && omd->ActiveMode() != omNone);
    // setChecked does not emit triggered, so following the dispatcher here does not start
    // ShiftModeExecute again. The image is adjusted afterwards because it is chosen by the check
    // mark.
    A_ShiftMode->setChecked(omd && omd->GetActiveModeShift());
    ApplyShiftImage();
    // Visibility carries the result of RefreshRights: an action hidden there is disabled here as
    // well, so its state depends on the rights having been refreshed first.
    for (QAction* a : {A_Logout, A_Template, A_DbMgr, A_TrapShow, A_TrapClear, A_TrapOpenTables, A_TrapEnabled})
        a->setEnabled(a->isVisible() && window);
}

// Sets the image only when it differs from the one recorded in the action's ImageIndex property,
// since this runs with each update and the state rarely changes.
void TMapKernelActions::ApplyShiftImage()
{
    const int image = A_ShiftMode->isChecked() ? ShiftOnImage : ShiftOffImage;
    if (A_ShiftMode->property("ImageIndex").toInt() != image)
        SetActionImage(A_ShiftMode, image);
}

// Shows how many objects the clipboard holds. FClipboardCount below zero means not counted yet;
// zero means no objects or no count to be had.
void TMapKernelActions::UpdateClipboardClearCaption()
{
    // Reading the objects costs as much as pasting them: the count is kept
    // until the clipboard changes.
    if (FClipboardCount < 0) {
        // Set before the attempt, so that a failed reading is remembered as zero and not repeated
        // at every update until the clipboard changes.
        FClipboardCount = 0;
        const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
        if (clip && clip->hasFormat(TMapObjects::ClipFormat())) {
            // The objects are pasted into a temporary collection that is dropped after counting;
            // nothing is added to the map.
            TMapObjects objects;
            QString log;
            try {
                if (objects.PasteFromClipBoard(log))
                    FClipboardCount = objects.GetCount();
            } catch (const Exception&) {
                // Objects of a kind nobody registered: the clipboard holds
                // something, but no count can be given.
            }
        }
    }
    // With three objects the caption becomes "Vyprázdnit schránku (3)"; without a count it carries
    // no number.
    A_ClipboardClear->setText(FClipboardCount > 0
                                  ? QStringLiteral("Vyprázdnit schránku (%1)").arg(FClipboardCount)
                                  : QStringLiteral("Vyprázdnit schránku"));
}

// Decides by the user's flags and rights what is visible at all; UpdateActions then builds on that
// visibility. Without a rights manager the templates stay hidden.
void TMapKernelActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const TUserRec user = ActiveUser();
    // A user who came in through the system login gets no logout command.
    A_Logout->setVisible(!user.Common.Properties.SystemLogin);
    A_Template->setVisible(Rights && Rights->HasRight(TemplateRight.join(QLatin1Char('\\'))));
    actStreetViewAccess->setVisible(user.Common.Properties.Administrator);
    for (QAction* a : {A_DbMgr, A_TrapShow, A_TrapClear, A_TrapOpenTables, A_TrapEnabled})
        a->setVisible(false);
}

// Ends the active mode without accepting it. Modes numbered 1 or lower are left running, the same
// limit by which UpdateActions enables the command.
void TMapKernelActions::CancelModeExecute()
{
    if (const IMapOMDPtr o = Omd())
        if (o->ActiveMode() > 1)
            o->ModeDeactivate(o->ActiveMode());
}

// The new state is derived from the dispatcher and not from the action's check mark, which Qt has
// already flipped when this runs.
void TMapKernelActions::ShiftModeExecute()
{
    if (const IMapOMDPtr o = Omd())
        o->SetActiveModeShift(!o->GetActiveModeShift());
    // Brings check mark and image back in line with the dispatcher at once, also when the mode did
    // not take the change or no dispatcher exists.
    UpdateActions();
}

// Recognises a Shift key pressed and released with nothing in between. Shift down and up runs the
// command; Shift down, A, Shift up does not, because the press of A clears FShiftAlone, and a
// mouse button does the same, so a click with Shift held is no command. The event itself is only
// watched and goes on to the base class.
bool TMapKernelActions::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(Event);
        // Every key event reaches the filter once per receiver on its way up;
        // only the first receiver's, the focused widget's, counts.
        if (Watched == QApplication::focusWidget() || !QApplication::focusWidget()) {
            // Each press sets the flag anew, so any other key clears it. The Shift bit is masked
            // out because the press may report its own modifier; Ctrl or Alt held down still rules
            // the command out. A repeated press from holding the key also clears the flag, so a
            // long hold does not count.
            if (Event->type() == QEvent::KeyPress)
                FShiftAlone = key->key() == Qt::Key_Shift && !key->isAutoRepeat() &&
                              (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
            else if (key->key() == Qt::Key_Shift && !key->isAutoRepeat()) {
                // The flag is taken and cleared before the trigger, so that key events handled
                // while the command runs start from a clean state.
                const bool alone = FShiftAlone;
                FShiftAlone = false;
                // The key has to respect the same state as the menu entry: a disabled or hidden
                // command is not run.
                if (alone && A_ShiftMode->isEnabled() && A_ShiftMode->isVisible())
                    A_ShiftMode->trigger();
            }
        }
    } else if (Event->type() == QEvent::MouseButtonPress)
        FShiftAlone = false;
    return TMapActionModule::eventFilter(Watched, Event);
}

// After a yes, only the message count in the configuration is set to 0; other entries of the
// section are not touched here.
void TMapKernelActions::RestoreMessagesExecute()
{
    if (!MessageQuestion(QStringLiteral("Chcete znovu zobrazovat všechny nepovinné zprávy?")))
        return;
    if (const IMapCfgStoragePtr store = Desktop())
        store->WriteInteger(MapMessagesSection, MapMessagesCountKey, 0);
}

// The picture of the active map window, or a null image when no window is active or the active one
// is not a TMapWindow. Callers test isNull before going on.
QImage TMapKernelActions::ActiveWindowBitmap()
{
    const IMapWindowsPtr windows = Windows();
    const IMapWindowPtr active = windows ? windows->GetActiveWindow() : nullptr;
    auto* window = dynamic_cast<TMapWindow*>(active.get());
    if (!window)
        return {};
    QImage bitmap;
    window->CopyCacheToBmp(bitmap);
    return bitmap;
}

// The number of the active window counted from 0, or -1 when none is active. The print title adds
// 1, so window 0 is printed as number 1.
int TMapKernelActions::ActiveWindowNumber()
{
    const IMapWindowsPtr windows = Windows();
    const IMapWindowPtr active = windows ? windows->GetActiveWindow() : nullptr;
    return active ? int(active->GetWinID()) : -1;
}

// Without an active window the clipboard keeps what it had. Setting the image raises dataChanged,
// which also marks the object count as unknown.
void TMapKernelActions::MapWindowToClipboardExecute()
{
    TWaitCursor wait;
    const QImage bitmap = ActiveWindowBitmap();
    if (!bitmap.isNull() && QGuiApplication::clipboard())
        QGuiApplication::clipboard()->setImage(bitmap);
}

// The order of the types matters beyond the look of the list: the configuration stores the chosen
// entry as an index, so reordering changes what a stored index selects.
QString TMapKernelActions::MapWindowFileFilter()
{
    const TImagePictureTypes types{itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf};
    return GetImagePictureFilter(types, false, false) + (PdfFilterEntry ? PdfFilterEntry() : QString());
}

// Takes the picture first and asks for the file afterwards, so the file shows the window as it was
// when the command was chosen, whatever is redrawn behind the dialog.
void TMapKernelActions::MapWindowToFileExecute()
{
    const QImage bitmap = ActiveWindowBitmap();
    if (bitmap.isNull())
        return;
    const IMapCfgStoragePtr store = Desktop();
    FSaveDlg->SetFileName(QStringLiteral("Picture"));
    FSaveDlg->SetFilter(MapWindowFileFilter());
    // Filter indexes count from 1, so the fallback selects the first type in the list.
    FSaveDlg->SetFilterIndex(store ? store->ReadInteger(FilterIndexSection, FilterIndexKey, 1) : 1);
    if (!FSaveDlg->Execute())
        return;
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    // Without a configuration manager JPEG files are written with quality 85.
    const TJpegQuality quality = cfg ? cfg->GetJpegQuality() : TJpegQuality(85);
    QString error;
    TMapPictureSave result;
    {
        // The inner block ends the hourglass before any of the messages below opens.
        TWaitCursor wait;
        result = SaveMapPicture(bitmap, FSaveDlg->FileName(), quality, error);
    }
    switch (result) {
    case mpsUnknownType:
        MessageError(QStringLiteral("Neznámý typ souboru!"));
        return;
    case mpsFailed:
        // The text goes in as an argument and not as the format, so a "%" in a file name or system
        // message is shown as it is.
        MessageErrorFmt(QStringLiteral("%s"), {error});
        return;
    case mpsSaved:
        break;
    }
    // Only a successful save reaches this point, so a cancelled or failed one leaves the stored
    // type alone. A PDF is not remembered either, and the next dialog opens with the last picture
    // type. type is merely an output of MapPictureKind and is not used further.
    TImagePictureType type = itUnknown;
    if (store && MapPictureKind(FSaveDlg->FileName(), type) != mpkPdf)
        store->WriteInteger(FilterIndexSection, FilterIndexKey, FSaveDlg->FilterIndex());
}

void TMapKernelActions::MapWindowToPrinterExecute()
{
    // Copied before the dialog opens, as for the file, and nothing is asked when there is nothing
    // to print.
    const QImage bitmap = ActiveWindowBitmap();
    if (bitmap.isNull())
        return;
    // A printer of this print alone: what an earlier print chose (a PDF
    // file, a printer that failed) does not carry over into this one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The dialog writes the user's choices straight into printer, which is then used for the
    // printing below.
    QPrintDialog dialog(&printer, DialogOwner());
    dialog.setWindowTitle(QStringLiteral("Tisk mapového okna"));
    if (TAplikRes::ExecDialog(dialog) != QDialog::Accepted)
        return;
    // A print failure raised as the program's Exception ends in a message here and does not leave
    // the click handler.
    try {
        PrintBitmap(QStringLiteral("Mapové okno č. ") + QString::number(ActiveWindowNumber() + 1), bitmap, &printer);
    } catch (const Exception& e) {
        MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
    }
}

void TMapKernelActions::GrfCacheEmptyExecute()
{
    // Empties both the cached objects and the open files, the two groups that FillCacheReport
    // counts. Without a cache nothing happens and no success is reported.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr) {
        cache->EmptyCache();
        cache->EmptyFiles();
        // Nothing on the screen changes: the user is told it was done.
        MessageInfo(QStringLiteral("Vyrovnávací paměť byla vyprázdněna."));
    }
}

// Cache must not be null; the caller tests it. An efficiency is hits out of all requests: 30 saved
// reads and 10 physical ones give 30 of 40, "75 %".
void TMapKernelActions::FillCacheReport(THtmlReport& Report, const IGRFCachePtr& Cache)
{
    Report.Add(QStringLiteral("<h1>Využití vyrovnávací paměti</h1>"));
    Report.Add(QStringLiteral("<table align=\"center\">"));
    // Each counter is read once, so that a row and the percentage computed from it use the same
    // value.
    const int count = Cache->GetCount();
    const int hits = Cache->GetCacheHits();
    const int miss = Cache->GetCacheMiss();
    const int fileHits = Cache->GetFileHits();
    const int fileMiss = Cache->GetFileMiss();
    ReportHeader(Report, QStringLiteral("Objekty"));
    ReportRow(Report, QStringLiteral("Počet objektů v paměti"), QString::number(count));
    ReportRow(Report, QStringLiteral("Využití paměti"), Percent(count, Cache->GetMaxObjects()));
    ReportRow(Report, QStringLiteral("Ušetřené čtení"), QString::number(hits));
    ReportRow(Report, QStringLiteral("Fyzické čtení"), QString::number(miss));
    // The sum is formed as double, because two large int counters could overflow when added.
    ReportRow(Report, QStringLiteral("Výkonnost"), Percent(hits, double(hits) + miss));
    ReportHeader(Report, QStringLiteral("Soubory"));
    ReportRow(Report, QStringLiteral("Počet otevřených souborů"), QString::number(Cache->GetFilesCount()));
    ReportRow(Report, QStringLiteral("Ušetřené otevření"), QString::number(fileHits));
    ReportRow(Report, QStringLiteral("Fyzické otevření"), QString::number(fileMiss));
    ReportRow(Report, QStringLiteral("Výkonnost"), Percent(fileHits, double(fileHits) + fileMiss));
    Report.Add(QStringLiteral("</table>"));
}

// The test has to come before FillCacheReport, which uses the cache without one of its own.
void TMapKernelActions::GrfCacheInfoExecute()
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!cache)
        return;
    THtmlReport report(QStringLiteral("Využití vyrovnávací paměti"));
    FillCacheReport(report, cache);
    report.Show();
}

void TMapKernelActions::StreetViewAccessExecute()
{
    // A local copy of the shared pointer keeps the object alive while the browser is open, even if
    // the global one is replaced meanwhile.
    const IStreetViewAccessFilePtr access = StreetViewAccessFile;
    if (!access)
        return;
    TIdaError error;
    IidaDataSourcePtr file;
    // Success without a data source counts as a failure too, because the browser below needs one.
    if (!access->Open(error, file) || !file) {
        MessageOpenTableError(access->DatabaseName(), QStringLiteral("StreetViewAccess"), error);
        return;
    }
    try {
        TbrwMulti browser;
        browser.InternalExecute(file, access->Wizards(), QStringLiteral("StreetViewAccess"),
                                QStringLiteral("StreetViewAccess"), QStringLiteral("Statistika přístupů StreetView"));
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwMulti"));
    }
}

// Clears the whole system clipboard, not only the program's objects. The refresh is merely
// requested and runs once from the event loop, after which the paste and clear commands follow the
// new state.
void TMapKernelActions::ClipboardClearExecute()
{
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->clear();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// Asks for name and password until the server accepts them. A refused login fills stateType,
// stateMsg and changePassword, and the next round of the dialog shows them. Cancelling the dialog
// or an exception leaves unlocked false, which ends the program below.
void TMapKernelActions::SystemLockExecute()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    TUserLoginRec rec;
    rec.LoginName = ActiveUser().Common.LoginName;
    TMsgType stateType = mtInf;
    QString stateMsg = QStringLiteral("Zadejte jméno a heslo");
    bool changePassword = false;
    // Blanks and empties both passwords but keeps the login name, so that the next round starts
    // with the name already filled in.
    const auto wipe = [&rec] {
        rec.Password.fill(QLatin1Char(' '));
        rec.Password.clear();
        rec.NewPassword.fill(QLatin1Char(' '));
        rec.NewPassword.clear();
    };
    bool unlocked = false;
    try {
        for (;;) {
            if (!TfrmAppLogin::Execute(rec, stateType, stateMsg, false, changePassword))
                break;
            // Without a server client no password could ever be accepted. The raise leaves the
            // loop, is shown by the handler below, and the program then ends as after a cancel.
            if (!asc)
                RaiseMsg(QStringLiteral("Chybí klient aplikačního serveru"));
            uint32_t userId = 0;
            const QString login = rec.LoginName;
            if (asc->Login(login, rec.Password, rec.NewPassword, userId, stateType, stateMsg, changePassword)) {
                unlocked = true;
                break;
            }
            wipe();
        }
    } catch (const Exception& e) {
        MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
    }
    // Runs after success, cancel and exception alike; the call inside the loop covers only refused
    // attempts.
    wipe();
    // Whoever cannot unlock the program does not get it back: it ends
    // without logging out, and its temporary tables are cleaned at the next
    // start.
    if (!unlocked && TMapMainForm::TerminateProcess)
        TMapMainForm::TerminateProcess();
}

// Ends the operating modes before the user changes. Ending one mode may bring another to the
// front, so the loop goes on until omNone is reached.
void TMapKernelActions::LogoutExecute()
{
    const IMapOMDPtr omd = Omd();
    if (omd) {
        while (omd->ActiveMode() != omNone) {
            const TOperatingModeType mode = omd->ActiveMode();
            omd->ModeDeactivate(mode);
            // The same mode still being active means that it did not let itself be ended. The
            // logout is then given up, which also keeps the loop from running forever.
            if (omd->ActiveMode() == mode)
                return;
        }
    }
    LoginAgainLater();
}

// Logs the user out and opens the login again. ErrorModule selects how a failed login is reported:
// when empty, the plain text is shown; otherwise the name of the module is part of the message for
// an unexpected error. It is captured by value because the caller's string may be gone when this
// runs.
void LoginAgainLater(const QString& ErrorModule)
{
    // The logout frees the GUI registry and with it the module whose command
    // asks: the user change runs once the command has returned.
    AfterTheMenus([ErrorModule] {
        // Both flags cover just the logout, so that code running in it can tell a change of user
        // from a plain close. They are cleared before the login starts.
        SetAppState(asClosing);
        SetAppState(asLoginAgain);
        TMapLogin::Logout();
        ResetAppState(asClosing);
        ResetAppState(asLoginAgain);
        try {
            TMapLogin::Login();
            // The only way out that keeps the program running. Each handler below falls through to
            // the end of the process, the one for EAbort without a message.
            return;
        } catch (const EAbort&) {
        } catch (const EMsg& e) {
            if (ErrorModule.isEmpty())
                MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
            else
                e.Show();
        } catch (const Exception& e) {
            if (ErrorModule.isEmpty())
                MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
            else
                MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                                {ErrorModule, e.Message()});
        }
        // The old session is already gone and no new one came about, so there is nothing to return
        // to and the process ends.
        SetAppState(asClosing);
        if (TMapMainForm::TerminateProcess)
            TMapMainForm::TerminateProcess();
    });
}

void TMapKernelActions::NewsExecute()
{
    TNewsDlg::Execute(true);
}

void TMapKernelActions::AboutAppExecute()
{
    TfrmAboutApp::Execute();
}

// Registers the kernel's action modules for the login to build. No action is created here.
void RegisterKernelActions()
{
    RegisterCfgActions();
    RegisterAscActions();
    RegisterArchiveActions();
    RegisterLocalizationActions();
    TtbDataInfo::Register();
    // The factory runs when the login builds the GUI, and again for each later login, since every
    // login has a GUI registry of its own. If the registry's GUI is of another kind, MapGUI gives
    // null and the module is left out.
    RegisterLoginGuiPiece(QStringLiteral("TMapKernelActions"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TMapKernelActions>();
    });
}
