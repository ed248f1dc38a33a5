#pragma once
// The configuration service of the registry (slot Cfg). It owns the
// logged-in user's desktop storage, loads the user's record of the table
// "Config" and hands each part to the service that owns it, saves everything
// back in the opposite direction, keeps the environment settings of the
// kernel (section "Environment" and below), registers their four pages and
// its two rights, opens the configuration dialog and tells the programs of
// the other edited users to reload (server message mtUpdateCfg).
//
// Stored values are not trusted: a value outside its range or enumeration
// reads as its default (the control size is clamped, being written back as
// one byte), and a record that cannot be read leaves the user with the
// defaults and one log line. Only a configuration table that cannot be opened
// at all fails the load.
//
// Main thread only.
#include "kernel/base/DocumentCfg.h"
#include "kernel/base/MapServices.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QTimer>
#include <functional>
#include <memory>

// The configuration dialog of the users, opened at the page whose section is
// StartFrame; true when it ended with OK. The dialog's library installs it;
// until then EditCfg opens nothing.
using TCfgDialogExecute = std::function<bool(const TCardinalDynArray& Users, const QString& StartFrame)>;

class TCfgMgr : public ICfgMgr
{
public:
    // The three environment sections of the document module, and the
    // environment itself.
    static const QString SectionEnvironment;
    static const QString SectionDocuments;
    static const QString SectionCollisions;
    static const QString SectionAutoPreview;

    // An empty desktop storage, the defaults of every setting.
    TCfgMgr();
    ~TCfgMgr() override;
    TCfgMgr(const TCfgMgr&) = delete;
    TCfgMgr& operator=(const TCfgMgr&) = delete;

    // Installs the configuration dialog; returns the one it replaces.
    static TCfgDialogExecute SetDialogExecute(TCfgDialogExecute Execute);

    IMapCfgStoragePtr GetDyn() override { return FDyn; }
    bool GetDesktopDeleteOnce() override { return FDesktopDeleteOnce; }
    bool GetDesktopSave() override { return FDesktopSave; }
    void SetDesktopDeleteOnce(bool Value) override { FDesktopDeleteOnce = Value; }
    void SetDesktopSave(bool Value) override { FDesktopSave = Value; }
    TMapAngleFormat GetAngleFormat() override { return FAngleFormat; }
    TCoordFormat GetCoordFormat() override { return FCoordFormat; }
    TJpegQuality GetJpegQuality() override { return FJpegQuality; }
    // Values above 100 are taken as 100.
    void SetJpegQuality(TJpegQuality Value);
    TDocumentCfg GetDocument() override { return FDoc; }
    int32_t GetControlSize() override { return FControlSize; }
    TOnLoadConfiguration GetOnLoad() override { return FOnLoad; }
    void SetOnLoad(const TOnLoadConfiguration& Value) override { FOnLoad = Value; }
    TOnSaveConfiguration GetOnSave() override { return FOnSave; }
    void SetOnSave(const TOnSaveConfiguration& Value) override { FOnSave = Value; }
    TOnRegisterConfiguration GetOnRegister() override { return FOnRegister; }
    void SetOnRegister(const TOnRegisterConfiguration& Value) override { FOnRegister = Value; }

    // Publishes the desktop's INI view (DesktopIniFile) and takes the reload
    // messages of the application server; Deactivate undoes both.
    void Activate() override;
    void Deactivate() override;
    // "Settings\Cfg\SaveDefault" (administrators) and "Settings\Cfg\Edit"
    // (users).
    void RegisterRights(const IRightsRegPtr& Rights) override;
    // Reads the logged-in user's record and hands its parts to the services;
    // with Dyn also into the desktop storage. Raises EMsg "Chyba při otevření
    // souboru konfigurace" when the table cannot be opened.
    void LoadConfiguration(bool Dyn) override;
    // Rebuilds the configuration from the services and writes it; with Dyn
    // and "Save" set, the desktop too. A table that cannot be opened or a
    // failed write is shown to the user; nothing raises.
    void SaveConfiguration(bool Dyn) override;
    void RegisterConfiguration(const ICfgRegPtr& Reg) override;
    // Needs the right "Settings\Cfg\Edit" (a warning otherwise). After OK,
    // the running programs of the other edited users reload.
    bool EditCfg(const TCardinalDynArray& Users, const QString& StartFrame) override;
    bool EditCfg(uint32_t UserID, const QString& StartFrame) override
    {
        return EditCfg(TCardinalDynArray{UserID}, StartFrame);
    }

    // The items of the four pages, for their registrations.
    static void FillEnvironmentPage(ICfgUniFrame& Frame);
    static void FillDocumentsPage(ICfgUniFrame& Frame);
    static void FillCollisionsPage(ICfgUniFrame& Frame);
    static void FillAutoPreviewPage(ICfgUniFrame& Frame);

    // A part of the configuration owned by a subsystem above this manager
    // (the photo tool bar's settings) that exists only while Enabled
    // answers true: it is loaded, saved and offered as a page then only.
    struct TCfgPart
    {
        std::function<bool()> Enabled;
        std::function<void(const IMapCfgStoragePtr& Cfg)> Load;
        std::function<void(const IMapCfgStoragePtr& Cfg)> Save;
        std::function<void(const ICfgRegPtr& Reg)> Register;
    };
    // Adds the part under Name, replacing one of the same name.
    static void AddPart(const QString& Name, const TCfgPart& Part);
    static void RemovePart(const QString& Name);

private:
    void readEnvironment(const IMapCfgStoragePtr& Cfg);
    void readDocuments(const IMapCfgStoragePtr& Cfg);
    void writeEnvironment(const IMapCfgStoragePtr& Cfg) const;
    void writeDocuments(const IMapCfgStoragePtr& Cfg) const;
    void reloadFromServer();
    void saveChanged();

    IMapCfgStoragePtr FDyn;
    bool FDesktopSave = true;
    bool FDesktopDeleteOnce = false;
    TMapAngleFormat FAngleFormat = afDeg;
    TCoordFormat FCoordFormat = cfJTSKmm;
    TJpegQuality FJpegQuality = 85;
    int32_t FControlSize = 100;
    TDocumentCfg FDoc;
    TOnLoadConfiguration FOnLoad;
    TOnSaveConfiguration FOnSave;
    TOnRegisterConfiguration FOnRegister;
    // The client whose reload messages this manager takes while active.
    std::weak_ptr<IAsc> FAsc;
    // The program's own GUI at the activation: while another stands in for
    // it (the definition editor's world), the stores wait.
    std::weak_ptr<IMapGUI> FGui;
    bool FActive = false;
    // Gathers the changes of a moment into one store (ConfigurationChanged).
    std::unique_ptr<QTimer> FSaveTimer;
};
