#pragma once
// A web map service configuration of two services, as a user would have it:
// the first with a tree of three levels (a named top, a leaf, a group of two
// leaves), orders, per-window flags, every image adjustment and credentials;
// the second switched off and without levels.
#include "kernel/layers/wms/LayerWmsCfg.h"

#include <QString>

namespace wmsfixture {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString Section = QStringLiteral("Layers\\WMS");
inline const QString ServicePassword = u("Tajné heslo 7");
inline const QString ProxyPassword = u("proxyHeslo!");

inline TWindowCheck check(bool a, bool b, bool c, bool d)
{
    return {a, b, c, d};
}

inline void setLevel(const TWmsLevelPtr& Level, const QString& Name, const QString& Caption, bool Group,
                     bool Identifiable)
{
    Level->SetName(Name);
    Level->SetCaption(Caption);
    Level->SetDescription(Caption + u(" – popis"));
    Level->SetGroup(Group);
    Level->SetIdentifiable(Identifiable);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        Level->SetDraw(w, true);
        Level->SetIdent(w, true);
    }
}

// The layer's tree: "Mapa" (named, with sub-levels) holding the leaf
// "Budovy" and the group "Doprava" of the leaves "Silnice" and "Železnice".
inline TWmsLevelPtr sampleTree()
{
    const TWmsLevelPtr top = TWmsLevel::Create();
    setLevel(top, u("Mapa"), u("Mapa ČR"), false, false);
    setLevel(top->AddLevel(), u("Budovy"), u("Budovy"), false, true);
    const TWmsLevelPtr traffic = top->AddLevel();
    setLevel(traffic, u("Doprava"), u("Doprava"), true, false);
    setLevel(traffic->AddLevel(), u("Silnice"), u("Silnice a dálnice"), false, true);
    setLevel(traffic->AddLevel(), u("Železnice"), u("Železnice"), false, false);
    return top;
}

inline void fillSample(TLayerWmsCfg& Cfg)
{
    Cfg.ServiceClear();
    for (TWinID w = 0; w < WinIDCount; ++w) {
        Cfg.SetDraw(w, w == 0 || w == 2);
        Cfg.SetIdent(w, w == 1);
    }
    Cfg.SetScaleRange({500, 50000});
    Cfg.SetConnectionTimeout(2500);
    Cfg.SetRequestTimeout(45);
    Cfg.SetProxyConnectionType(pctManual);
    Cfg.ManualConnectionInfo() = {u("proxy.local"), 3128, u("pu"), ProxyPassword};

    const TWmsServiceCfgPtr a = Cfg.ServiceAdd();
    a->SetUse(true);
    a->SetName(u("Wms0001"));
    a->SetCaption(u("Ortofoto"));
    a->SetDescription(u("Letecké snímky"));
    a->SetVersion(u("1.1.1"));
    a->SetUrl(u("http://wms.example/ows"));
    a->SetUserName(u("jan"));
    a->SetPassword(ServicePassword);
    a->SetCRSCode(ct102067);
    a->SetMaxWidth(2048);
    a->SetMaxHeight(1536);
    a->SetMapFormat(itPng);
    a->SetInfoFormat(ttHtml);
    a->SetDrawNodeLevel(true);
    a->SetScaleRange({100, 20000});
    for (TWinID w = 0; w < WinIDCount; ++w) {
        a->SetDraw(w, w < 2);
        a->SetIdent(w, w == 0);
    }
    a->SetMonochromeUse(true);
    a->SetMonochromeColor(0xFF336699u);
    a->SetBrightness(-20);
    a->SetContrast(30);
    a->SetGamma(1.5f);
    a->SetOpacity(200);
    a->SetTransparent(false);
    const TWmsLevelPtr tree = sampleTree();
    tree->SetOrder(0, {u("Mapa\\Doprava"), u("Mapa\\Budovy")});
    tree->GetChildLevel(1)->SetOrder(1, {u("Mapa\\Doprava\\Železnice")});
    tree->GetChildLevel(1)->GetChildLevel(1)->SetDraw(3, false);
    a->SetLevels(tree);

    const TWmsServiceCfgPtr b = Cfg.ServiceAdd();
    b->SetUse(false);
    b->SetName(u("Wms0002"));
    b->SetCaption(u("Katastr"));
    b->SetVersion(u("1.3.0"));
    b->SetUrl(u("https://katastr.example/wms"));
    b->SetGamma(1.0f);
    b->SetOpacity(255);

    Cfg.SetServiceOrder(0, {1, 0});
    Cfg.SetServiceOrder(1, {0});
    Cfg.SetServiceOrder(3, {1});
}

} // namespace wmsfixture
