#pragma once
// "Synchronizace": the tool window of the synchronisation project of the
// graphic files' database. It shows the project's state, the servers and
// users online, the project's tables and whether they may be edited, and the
// project's statistics, refreshed every ten seconds while shown; it shows
// the actions that the server reports in the main window's status line,
// sends a text to selected users and opens the archive of a user's actions.
// Main thread only.
#include "kernel/base/SyncTypes.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/MapToolWindow.h"

#include <QString>

class QFrame;
class QLabel;
class QTabWidget;
class QTimer;

class TTwSync : public TMapToolWindow
{
    Q_OBJECT

public:
    explicit TTwSync(QWidget* Owner);
    ~TTwSync() override;

    static constexpr int Image = 531;
    // The images of the nodes and of the project's states.
    static constexpr int FirstServerImage = 503;
    static constexpr int ServerImage = 504;
    static constexpr int UserImage = 126;
    static constexpr int TableStoppedImage = 67;
    static constexpr int TableAccessImage = 64;
    static constexpr int TableReadOnlyImage = 66;
    static int StateImage(TSyncProjectState State);

    // What each node of the three trees carries.
    struct TSyncNode
    {
        int32_t ImageIndex = -1;
        uint32_t Server = 0;
        uint32_t Id = 0;
        uint32_t Flags = 0;
        QString Text;
    };

    void DoOnCreate() override;
    // Right dock, dockable left and right, hidden by default.
    void SetProperties() override;
    // The project's action messages reach the window while it is active.
    void Activate() override;
    void Deactivate() override;
    void DoOnShow(QWidget* Host) override;
    void DoOnHide(QWidget* Host) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RefreshCfg() override;
    void UpdateControls() override;
    // The two commands show on the users' page only.
    void MenuPopup() override;

    // Asks the server for the project's state and rebuilds the trees, each
    // keeping its expanded and focused nodes.
    void Update();
    // An action reported by the server: Params is an XML text with "Id",
    // "Name", "Error" and "User".
    void ReceiveActionMsg(uint32_t Sender, const QString& Params);
    // "Poslat zprávu": a text to the selected users but oneself.
    void mniSendMessageClick();
    // "Archiv změn": the archived actions of the focused user.
    void mniArchiveClick();

    const TSyncNode* NodeOf(const TcrTreeView* Tree, PVirtualNode Node) const;
    TSyncProjectState ProjectState() const { return FState; }

    QFrame* StatusPanel = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* ClientModeIco = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* ClientMsgEdi = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* ServersPage = nullptr;
    QWidget* FilesPage = nullptr;
    QWidget* StatPage = nullptr;
    TcrTreeView* ServersTree = nullptr;
    TcrTreeView* TablesTree = nullptr;
    TcrTreeView* StatTree = nullptr;
    QAction* mniSendMessage = nullptr;
    QAction* mniArchive = nullptr;
    QTimer* Timer = nullptr;

private:
    TcrTreeView* NewTree(QWidget* Page, const QString& Name, int Columns, bool MultiSelect);
    // Rebuilds Tree by Fill inside one update, its body state kept under
    // Name in a store of its own.
    void Rebuild(TcrTreeView* Tree, const QString& Name, const std::function<void()>& Fill);
    PVirtualNode AddNode(TcrTreeView* Tree, PVirtualNode Parent, const TSyncNode& Node);
    void PaintState();

    TSyncProjectState FState = psError;
};
