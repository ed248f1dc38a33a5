#pragma once
// One look of highlighted objects (selected, identified or found objects, the
// marked objects of some layers): whether highlighting is drawn, the outline's
// dash style, width and colour and the filling colour. Its owner makes it with
// the defaults; it loads and saves its five keys under the owner's section.
#include "kernel/base/MapServices.h"

class ICfgUniFrame;

class THighLightedCfg : public IHighLightedCfg
{
public:
    explicit THighLightedCfg(const THighLightedCfgRec& Default) : FCfg(Default), FDef(Default) {}
    static std::shared_ptr<THighLightedCfg> Create(const THighLightedCfgRec& Default)
    {
        return std::make_shared<THighLightedCfg>(Default);
    }

    bool GetUse() const override { return FCfg.Use; }
    void SetUse(bool Value) override { FCfg.Use = Value; }
    THighLightedCfgRec GetCfg() const override { return FCfg; }
    void SetCfg(const THighLightedCfgRec& Value) override { FCfg = Value; }
    uint32_t GetFillingColor() const override { return FCfg.FillingColor; }
    TMCDashStyle GetOutlineDashStyle() const override { return FCfg.OutlineDashStyle; }
    uint32_t GetOutlineColor() const override { return FCfg.OutlineColor; }
    TMapSize GetOutlineWidth() const override { return FCfg.OutlineWidth; }
    void SetFillingColor(uint32_t Value) override { FCfg.FillingColor = Value; }
    void SetOutlineDashStyle(TMCDashStyle Value) override { FCfg.OutlineDashStyle = Value; }
    void SetOutlineColor(uint32_t Value) override { FCfg.OutlineColor = Value; }
    void SetOutlineWidth(const TMapSize& Value) override { FCfg.OutlineWidth = Value; }
    // A stored dash style that is none of the canvas's styles reads as the default.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // A page of five editors whose declared defaults are this object's.
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section, const QString& Caption,
                               const QString& Description) override;
    // Fills the page with the five editors.
    void ConfigurationActivated(ICfgUniFrame& UniFrame) const { DeclarePage(UniFrame, FDef); }

    const THighLightedCfgRec& Default() const { return FDef; }

private:
    static void DeclarePage(ICfgUniFrame& UniFrame, const THighLightedCfgRec& Default);

    THighLightedCfgRec FCfg;
    const THighLightedCfgRec FDef;
};
