#pragma once
// TPrintMgr: the registry's print manager. It keeps the user's print
// settings (section "Modes\Print" of the user's configuration, with its page
// "Tisk") and paints the map of the active map window on a canvas that its
// caller made for paper: a printer page, a PDF page, a picture or an image.
// The caller sets the canvas's projection to the sheet; the manager gives the
// canvas the print colours and zooms and lets every layer of the window's
// draw order draw for print, then the found and the selected objects. Main
// thread only.
#include "kernel/base/services/PrintMgr.h"
#include "kernel/base/services/PrintSettings.h"

class ICfgUniFrame;

class TPrintMgr : public IPrintMgr, public IPrintSettings
{
public:
    // Declares the editors of the page "Tisk".
    static void CfgActivate(ICfgUniFrame& Frame);

    const TPrintCfgRec& Cfg() const override { return FCfg; }
    TPrintSettings PrintSettings() const override { return PrintSettingsOf(FCfg); }
    void PrintMap(IMapCanvas& MapCanvas) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;

private:
    TPrintCfgRec FCfg;
};
