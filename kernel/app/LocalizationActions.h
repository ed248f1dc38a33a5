#pragma once
// The search menu ("Vyhledat"): one command per searchable layer type whose
// layer the program has, each picking an object in its layer's browser and
// showing it; the search of a typed-in S-JTSK or WGS 84 coordinate; and the
// two commands on the objects found so far.
#include "kernel/app/MapGUI.h"
#include "kernel/base/AppServerTypes.h"

#include <array>

class TLocalizationActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLocalizationActions(QObject* Owner = nullptr);

    QAction* A_LocClear = nullptr;
    QAction* A_LocShow = nullptr;
    QAction* A_LocCoordJtsk = nullptr;
    QAction* A_LocCoordWGS84 = nullptr;
    // The search command of each searchable layer type; null for the others.
    std::array<QAction*, LayerTypeCount> FActions{};

    void Activate() override;
    void UpdateActions() override;
    // A layer type's command shows only while its layer exists and the user
    // holds its right: without a layer it would do nothing.
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void RegisterRights(const IRightsRegPtr& Rights) override;

    // Picks an object of the layer of Action's type and shows it.
    void LayerSearchExecute(QAction* Action);
    void A_LocCoordJtskExecute();
    void A_LocCoordWGS84Execute();
    void A_LocClearExecute();
    void A_LocShowExecute();

    // "Localization\" + the type's code.
    static QString SearchRight(TLayerType Layer);
};

// Registers "TLocalizationActions", made in the registry's GUI at login.
void RegisterLocalizationActions();
