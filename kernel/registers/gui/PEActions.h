#pragma once
// TPEActions: the asset register in the main menu: its code books and code
// lists and the history overview under the browsers menu, the batch setting
// under the tools menu, the register's five rights, and the opening of the
// first work object's history that the application interface asks for by
// its database actions. Main thread.
#include "kernel/base/DbActions.h"
#include "kernel/gui/MapGUI.h"

#include <array>

class TPEActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TPEActions(QObject* Owner = nullptr);

    static const QString ClassName; // "TPEActions"

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    // dbaShowPE views the first work object's history, dbaEditPE edits it;
    // other actions are ignored.
    static void ActionExecute(TDBAction Action);
    static void ShowPEExecute();
    static void EditPEExecute();

    void CodeFileExecute(QAction* Sender);
    void CodeListExecute(QAction* Sender);
    void HistoryExecute();
    void SettingExecute(QAction* Sender);

    // Tags 1 to 7.
    std::array<QAction*, 7> A_PECodeFile{};
    QAction* A_PECodeFileTD = nullptr;
    QAction* A_PECodeFileTransfer = nullptr;
    QAction* A_PEHistory = nullptr;
    QAction* A_SettingPE_Prijem = nullptr;
    QAction* A_SettingPE_Vydej = nullptr;
    QAction* A_SettingPE_ZmenaCeny = nullptr;
    QAction* A_SettingPE_TechZh = nullptr;

private:
    QList<QAction*> ListActions() const;
    QList<QAction*> SettingActions() const;
};

// Registers the module for the login's application step and its database
// actions for the application interface.
void RegisterPEActions();
