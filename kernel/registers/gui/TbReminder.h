#pragma once
// TTbReminder: the reminder tool bar: new reminders for the selected map
// objects, the selected objects linked to an existing reminder, general
// reminders without objects, the lists of the user's reminders, and a label
// with the count of due reminders, refreshed every five minutes, by what the
// user chose to count. Main thread only.
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/MapToolBar.h"
#include "kernel/registers/ReminderFile.h"

#include <array>

class QAction;
class QLabel;
class QMenu;
class QTimer;

class TTbReminder : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbReminder(QWidget* Owner = nullptr);
    ~TTbReminder() override;

    static const QString ClassName; // "TTbReminder"

    void SetProperties() override;
    void UpdateControls() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RefreshCfg() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    // Tag 0: a new reminder for the selected objects; tag 1: an existing one.
    void A_AddReminderExecute(int Tag);
    void A_AddUniversalReminderExecute();
    void A_BrwReminderExecute();
    void A_ActualReminderExecute(int Tag);
    // The counts of the chosen kind into the label.
    void tmrRefreshTimer();
    // Toggles the clicked item of the counting choice, keeping one checked.
    void btnViewToDayREMClick(QAction* Sender);
    // The stored value (1 to 5) of the checked choice; 0 when none.
    int ViewChoice() const;

    QAction* A_AddReminder = nullptr;
    QAction* A_AddUniversalReminder = nullptr;
    QAction* A_BrwReminder = nullptr;
    QAction* A_ActualReminder = nullptr;
    QAction* btnEnteringREM = nullptr;
    QAction* btnEnteringNewREM = nullptr;
    QAction* btnEnteringExistREM = nullptr;
    QAction* btnListREM = nullptr;
    QLabel* lbInfoREM = nullptr;
    QAction* btnActualREM = nullptr;
    std::array<QAction*, 4> ActualItems{}; // btnUnReadSinceREM, btnToDayREM, btnSinceREM, btnBeforeREM
    QAction* btnRefresh = nullptr;
    QAction* mnuWhatViewREM = nullptr;
    // btnViewToDayREM, btnViewUnReadSinceREM, btnViewToDayAndUnReadSinceREM,
    // btnViewUnReadBeforeREM, btnViewToDayAndUnReadBeforeREM (values 1 to 5).
    std::array<QAction*, 5> ViewItems{};
    QTimer* tmrRefresh = nullptr;

    uint32_t FIdReminder = 0;

private:
    // Links the layer's selected objects to FIdReminder and makes the user
    // (and, on his wish, other users) its recipients; true when something
    // was written.
    bool WriteLinks(const ILinkReminderFilePtr& Links);
    bool WriteRecipients(const IUserReminderFilePtr& Users);
    void OfferDocuments(uint32_t Id);
    // The reminders and the user states, each with its open error.
    bool OpenTables(IReminderFilePtr& Reminders, IUserReminderFilePtr& Users);
    // The record dialog of a new reminder and, on OK, in one archive action
    // the reminder, its links (with Links) and recipients; then the offer of
    // documents. True when the reminder was written.
    bool EnterNewReminder(const IReminderFilePtr& Reminders, const IUserReminderFilePtr& Users,
                          const ILinkReminderFilePtr& Links);

    TRightCache ERight;
    TRightCache SRight;
};

// Registers the tool bar for the login's application step.
void RegisterTbReminder();
