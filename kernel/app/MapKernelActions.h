#pragma once
// The actions of the map kernel itself: mode control, undo and redo, the
// selection and the clipboard, the map windows and their content sent to the
// clipboard, a file or the printer, the graphic-file cache, the optional
// messages, locking, logout and exit, and the help menu. On activation the
// module places its actions into the main menu; on every idle update it
// enables, disables and re-captions them from the operating-mode dispatcher,
// the map windows and the application-state flags. Main thread only.
#include "kernel/app/MapGUI.h"
#include "kernel/base/PictureIntf.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QUrl;
class TFileDialog;
class THtmlReport;

class TMapKernelActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TMapKernelActions(QObject* Owner = nullptr);
    ~TMapKernelActions() override;

    QAction* A_AcceptMode = nullptr;
    QAction* A_CancelMode = nullptr;
    QAction* A_NewWindow = nullptr;
    QAction* A_ClearMode = nullptr;
    QAction* A_ShiftMode = nullptr;
    QAction* A_Undo2 = nullptr;
    QAction* A_Redo2 = nullptr;
    QAction* A_Cut2 = nullptr;
    QAction* A_Copy2 = nullptr;
    QAction* A_Paste2 = nullptr;
    QAction* A_SelectAll = nullptr;
    QAction* A_InvertSelect = nullptr;
    QAction* A_UnselectAll = nullptr;
    QAction* A_Cascade = nullptr;
    QAction* A_TileV = nullptr;
    QAction* A_TileH = nullptr;
    QAction* A_RestoreMessages = nullptr;
    QAction* A_OptionalMessages = nullptr;
    QAction* A_Undo = nullptr;
    QAction* A_Redo = nullptr;
    QAction* A_Cut = nullptr;
    QAction* A_Copy = nullptr;
    QAction* A_Paste = nullptr;
    QAction* A_Delete = nullptr;
    QAction* A_MapWindowToClipboard = nullptr;
    QAction* A_MapWindowToFile = nullptr;
    QAction* A_MapWindowToPrinter = nullptr;
    QAction* A_GrfCacheEmpty = nullptr;
    QAction* A_GrfCacheInfo = nullptr;
    QAction* actStreetViewAccess = nullptr;
    QAction* A_SystemLock = nullptr;
    QAction* A_Logout = nullptr;
    QAction* A_Exit = nullptr;
    QAction* A_ToolHints = nullptr;
    QAction* A_News = nullptr;
    QAction* A_AboutApp = nullptr;
    QAction* A_ClipboardClear = nullptr;
    QAction* A_Template = nullptr;
    // Diagnostics of the original program, kept in the menu but never shown.
    QAction* A_DbMgr = nullptr;
    QAction* A_TrapShow = nullptr;
    QAction* A_TrapClear = nullptr;
    QAction* A_TrapOpenTables = nullptr;
    QAction* A_TrapEnabled = nullptr;

    // The picture save dialog of the map window's content.
    TFileDialog* SaveDlg() const { return FSaveDlg.get(); }

    void Activate() override;
    void Deactivate() override;
    void UpdateActions() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    // The commands.
    void CancelModeExecute();
    void ShiftModeExecute();
    void RestoreMessagesExecute();
    void MapWindowToClipboardExecute();
    void MapWindowToFileExecute();
    void MapWindowToPrinterExecute();
    void GrfCacheEmptyExecute();
    void GrfCacheInfoExecute();
    void StreetViewAccessExecute();
    void ClipboardClearExecute();
    void SystemLockExecute();
    void LogoutExecute();
    void NewsExecute();
    void AboutAppExecute();

    // The caption of the clipboard command from the map objects on the
    // clipboard.
    void UpdateClipboardClearCaption();
    // The help menu rebuilt: tips, news, the program folder's PDF files
    // (captioned without their extension), the about box.
    void FillHelpMenu(QMenu* Menu);
    // Opens a help document; a failure shows the error that no viewer was found.
    static void OpenHelpDocument(const QString& FileName);
    // The cache report's body.
    static void FillCacheReport(THtmlReport& Report, const IGRFCachePtr& Cache);
    // The save dialog's filter: the raster and metafile picture types, then
    // the PDF entry.
    static QString MapWindowFileFilter();
    // The active window's composed picture; null without one.
    static QImage ActiveWindowBitmap();
    // The number of the active map window; -1 without one.
    static int ActiveWindowNumber();

    // The rights of the settings templates' browser.
    static const QStringList TemplateRight;
    // The storage keys of the save dialog's filter index.
    static const QString FilterIndexSection;
    static const QString FilterIndexKey;

    // Where the help documents lie: the program's folder; tests replace it.
    static std::function<QString()> ProgramFolder;
    // Opens a local document with the desktop's viewer; tests replace it.
    static std::function<bool(const QUrl& Url)> OpenUrl;
    // The PDF entry of the picture save filters; the document part replaces
    // it with its own.
    static std::function<QString()> PdfFilterEntry;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ApplyShiftImage();
    bool FShiftAlone = false;
    // The map objects on the clipboard, counted once per clipboard change;
    // -1 until counted.
    int FClipboardCount = -1;
    std::unique_ptr<TFileDialog> FSaveDlg;
};

// Registers "TMapKernelActions", made in the registry's GUI at login.
void RegisterKernelActions();

// Logs the user out and runs the login again once the running command has
// returned; a cancelled or failed login ends the program. With ErrorModule,
// an EMsg of the login shows itself and another failure is the unexpected
// error of that module.
void LoginAgainLater(const QString& ErrorModule = QString());
