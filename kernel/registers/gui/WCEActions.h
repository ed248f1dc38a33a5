#pragma once
// TWCEActions: the register of operating and capital events in the main
// menu: its firms, prices and legislative documents and the history review
// under the browsers menu, the batch setting under the tools menu, the six
// rights, the two fixed code books, and the class-level opening of an
// object's events that the application interface asks for by its four
// database actions. Main thread.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/registers/WCETypes.h"

#include <functional>

// What the edit actions hand the event browser for new events: the
// application's code-book values of the object, its unit and three counts.
struct TWCEHistoryRefs
{
    tWCE_ValuesCodebook ValuesCodebook{0, 0, 0, 0};
    uint8_t UnitMeasure = twceUM_All;
    TWCE_CountUnitsMeasure CountUnitsMeasure{0, 0, 0};
};

// The entries of the event browser and of the batch setting, which the
// module opens; each is installed by the form that provides it, and an
// entry not installed leaves its command disabled with the reason.
struct TWCEActionEntries
{
    // One object's events of a type (0 operating, 1 capital); Refs only
    // for an editable history.
    std::function<void(uint8_t WCEType, const TGrfIdt& Idt, const QString& TableName, const QString& Password,
                       bool Edit, const TWCEHistoryRefs* Refs)>
        History;
    std::function<void()> Review;
    std::function<void()> Setting;
};
TWCEActionEntries& WCEActionEntries();

class TWCEActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TWCEActions(QObject* Owner = nullptr);

    static const QString ClassName; // "TWCEActions"

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    // The two code books with their fixed items; false when one could not
    // be written or there is no code-book manager.
    bool RequiredCodebooks();

    // The four object actions; other actions are ignored.
    static void ActionExecute(TDBAction Action);
    static void ShowWCEWorkingExecute();
    static void EditWCEWorkingExecute();
    static void ShowWCECapitalExecute();
    static void EditWCECapitalExecute();

    void A_WCEFirmExecute();
    void A_WCEPriceExecute();
    void A_WCELegislativeExecute();
    void A_WCEHistoryExecute();
    void A_SettingWCEHistoryExecute();

    QAction* A_WCEFirm = nullptr;
    QAction* A_WCEPrice = nullptr;
    QAction* A_WCELegislative = nullptr;
    QAction* A_WCEHistory = nullptr;
    QAction* A_SettingWCEHistory = nullptr;

private:
    QList<QAction*> ListActions() const;
};

// Registers the module by its class name and the object actions for the
// application interface.
void RegisterWCEActions();
