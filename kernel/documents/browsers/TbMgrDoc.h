#pragma once
// The photo tool bar: one command that starts the user's photo program,
// waits until the user is done with it, and stores every photo that
// appeared in the photo folder since the command started as a picture of
// the one object in hand of the graphic-file layer, in the document store
// of the object's file and linked to it, under one undo block.
//
// The bar and its settings page exist only while IsMgrDocEnabled answers
// true. The photo program is the user's own setting and is run as a program
// file, never through a shell. Waits go through the clock and sleep seams.
// Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QDateTime>
#include <QStringList>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QTimer;
class QToolButton;
class ICfgReg;
class ICfgUniFrame;

// The settings of the photo command.
struct tMgrDocCfg
{
    QString PhotosExe;
    QString PhotosProcs;
    QString PhotosDir;
    bool PhotosDel = true;
    // Milliseconds.
    uint16_t PhotosDelay = 2500;
    uint16_t AppDelay = 50;

    bool operator==(const tMgrDocCfg&) const = default;
};

class TTbMgrDoc : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbMgrDoc(QWidget* Owner);

    // The section of the settings, "Layers\GRF\MgrDoc".
    static QString CfgSection();

    QAction* A_NewPhoto = nullptr;
    QToolButton* TBXSubmenuItem1 = nullptr;
    QMenu* SubMenu = nullptr;
    QAction* DocNewMnu = nullptr;
    QAction* DocEditMnu = nullptr;
    QAction* ShowCaptionsMnu = nullptr;
    QTimer* tmrFiles = nullptr;

    bool FGisAct = false;
    bool FReady = false;
    QStringList Fotos;
    tMgrDocCfg FCfg;

    void SetProperties() override;
    void UpdateControls() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // The settings page and the six keys of the settings.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg);
    void MgrDocConfigurationActivated(ICfgUniFrame& Frame) const;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) const;

    void ShowCaptionsMnuClick();
    void tmrFilesTimer();
    void A_NewPhotoExecute();

    // The start of the command's run, when it took the clock; photos written
    // in that second or before are not new.
    QDateTime StartTime() const { return FStartTime; }

    // The bar on the GUI registry, once; the program hands it to the login
    // as its piece "TTbMgrDoc", which runs while the photo bar is enabled.
    static void RegisterOnGui();
    // Registers the settings with the configuration manager under
    // IsMgrDocEnabled.
    static void Register();

private:
    // Waits, keeping the interface alive, until Flag is set or the
    // application closes; false when it closes.
    bool waitFor(const bool& Flag);
    void collectCandidates();
    void keepNewPhotos(QList<QDateTime>& Times);
    void storePhotos(const QList<QDateTime>& Times);

    QDateTime FStartTime;
    qint64 FReadyAt = 0;
};
