// The street-network configuration's pages in the configuration editor and
// its branch of the layer display tree, with the handlers that map the
// tree's switches onto the window checks of the configuration.
#include "kernel/layers/streets/cfg/LayerStnCfg.h"

#include "kernel/base/services/LayerComm.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

// Registers the pages top-down: the layer page, the lap pages, the crossing pages and, where they
// apply, the own-label pages. The fixed pages get a handler of this class that fills the frame on
// activation, while the line, point and text displays register their own pages under a section and
// path handed to them.
void TLayerStnCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // The communication-type page lists whatever FStreetLapCommType holds when it is opened and
    // does not refresh it, so the list has to be rebuilt before that page can be reached.
    UpdateCommType();
    // The handlers outlive this call inside the registry. A shared pointer in them would keep the
    // configuration alive for as long as they exist; with a weak one, a page activated after the
    // configuration is gone is simply left unfilled.
    const std::weak_ptr<const TLayerStnCfg> self = weak_from_this();
    // Turns a page method into a handler. The locked pointer is held until Fill returns, so the
    // configuration cannot be destroyed while it is filling the frame.
    const auto uni = [self](void (TLayerStnCfg::*Fill)(ICfgUniFrame&) const) {
        return TOnActivateCfgUniFrame([self, Fill](ICfgUniFrame& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        });
    };
    // The same wrapper for the list pages; it is separate because both the member-pointer type and
    // the handler type depend on the kind of frame.
    const auto list = [self](void (TLayerStnCfg::*Fill)(ICfgAttrListFrame&) const) {
        return TOnActivateAttrListFrame([self, Fill](ICfgAttrListFrame& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        });
    };
    // Each page has two parallel paths, one of key names under Section and one of Czech captions
    // under Description. Subpages extend both, so a page must keep the same parent in each.
    const QString lap = sub(Section, QStringLiteral("Streetlap"));
    const QString lapPath = sub(Description, QStringLiteral("Úseky"));
    const QString crossing = sub(Section, QStringLiteral("Crossing"));
    const QString crossingPath = sub(Description, QStringLiteral("Uzly"));

    Cfg->RegisterFrame(Section, Description, uni(&TLayerStnCfg::ConfigurationActivated), LayerTypeCaptions[ltStn]);
    Cfg->RegisterFrame(lap, lapPath, uni(&TLayerStnCfg::StreetlapConfigurationActivated),
                       QStringLiteral("Úseky liniové sítě"));
    // The key and caption tables are indexed by the enumeration value, as the display array is: t
    // = 0 is ctLap and takes entry 0 of all three. The displays are dereferenced directly, so they
    // must have been created before registration.
    for (int t = 0; t < StreetLapTypeCount; ++t)
        FStreetlapDisplay[size_t(t)]->RegisterConfiguration(
            Cfg, sub(lap, StreetLapTypeKeys[size_t(t)]),
            sub(lapPath, QStringLiteral("Atributy ") + StreetLapTypeLowerCaptions[size_t(t)]));
    Cfg->RegisterFrame(sub(lap, QStringLiteral("CommunicationClass")), sub(lapPath, QStringLiteral("Třída komunikace")),
                       list(&TLayerStnCfg::StreetlapConfigurationCommunicationClassActivated),
                       QStringLiteral("Atributy třídy komunikace"));
    Cfg->RegisterFrame(sub(lap, QStringLiteral("CommunicationType")), sub(lapPath, QStringLiteral("Typ komunikace")),
                       list(&TLayerStnCfg::StreetlapConfigurationCommunicationTypeActivated),
                       QStringLiteral("Atributy typů komunikace"));
    for (int t = 0; t < CrossingTypeCount; ++t)
        FCrossingDisplay[size_t(t)]->RegisterConfiguration(
            Cfg, sub(crossing, CrossingTypeKeys[size_t(t)]),
            sub(crossingPath, QStringLiteral("Atributy ") + CrossingTypeGenitives[size_t(t)]));
    // A text display takes a title ahead of its path, unlike the line and point displays above,
    // which take the path alone. Swapping the two strings would still compile.
    FStreetlapLabelDisplay->RegisterConfiguration(Cfg, sub(lap, QStringLiteral("Label")),
                                                  QStringLiteral("Atributy zobrazení textu"),
                                                  sub(lapPath, QStringLiteral("Atributy popisek")));
    Cfg->RegisterFrame(crossing, crossingPath, uni(&TLayerStnCfg::CrossingConfigurationActivated),
                       QStringLiteral("Uzly liniové sítě"));
    FCrossingLabelDisplay->RegisterConfiguration(Cfg, sub(crossing, QStringLiteral("Label")),
                                                 QStringLiteral("Atributy popisky uzlu"),
                                                 sub(crossingPath, QStringLiteral("Atributy popisky")));
    // Whether the own-label pages exist is decided here, once per registration. Without the layer,
    // or when it reports no own labels, neither the page nor its text display is registered.
    const std::shared_ptr<ILayerStn> layer = stnLayer();
    if (layer && layer->ExistsOwnLabels()) {
        const QString own = sub(Section, QStringLiteral("OwnLabel"));
        const QString ownPath = sub(Description, QStringLiteral("Vlastní popisky"));
        Cfg->RegisterFrame(own, ownPath, uni(&TLayerStnCfg::OwnLabelConfigurationActivated),
                           QStringLiteral("Vlastní popisky liniové sítě"));
        FOwnLabelDisplay->RegisterConfiguration(Cfg, sub(own, QStringLiteral("Display")),
                                                QStringLiteral("Atributy zobrazení textu"),
                                                sub(ownPath, QStringLiteral("Atributy")));
    }
}

// Only defaults are passed to the frame, taken from DefaultRec and not from FRec, so a changed
// setting never shows up here as the default.
void TLayerStnCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    const TLayerStnCfgRec def = DefaultRec();
    netcfg::LayerPageRows(Frame, def.RenderQuality);
    Frame.Check(2, 0, QStringLiteral("AutoConnect"), QStringLiteral("Automatické připojení"),
                QStringLiteral("Nevyžadovat potvrzení pro připojení k ul. síti při tvorbě nebo editaci objektu"),
                def.AutoConnect);
}

void TLayerStnCfg::StreetlapConfigurationActivated(ICfgUniFrame& Frame) const
{
    const TLayerStnCfgRec def = DefaultRec();
    // The window checks take their default as a literal, while the other rows read theirs from
    // def. A changed window default in DefaultRec therefore does not reach this page by itself.
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení úseků"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace úseků"), QString(), true);
    Frame.WindowCheck(1, 0, QStringLiteral("LineDraw"), QStringLiteral("Kreslení spojnic"), QString(), true);
    Frame.WindowCheck(2, 0, QStringLiteral("LabelDraw"), QStringLiteral("Kreslení popisek"), QString(), true);
    Frame.ScaleRange(3, 0, QStringLiteral("LineScaleRange"), QStringLiteral("Zobrazovat spojnice v rozsahu"),
                     QString(), def.StreetlapLineScaleRange);
    Frame.ScaleRange(4, 0, QStringLiteral("LabelScaleRange"), QStringLiteral("Zobrazovat popisky v rozsahu"),
                     QString(), def.StreetlapLabelScaleRange);
    Frame.Check(5, 0, QStringLiteral("LabelShowNoname"), QStringLiteral("Zobrazovat popisky bezejmenných"), QString(),
                def.StreetlapLabelShowNoname);
    // The default is passed as the enumeration value, so the captions must stay in the order
    // shNone = 0, shCommClass = 1, shCommType = 2.
    Frame.Radio(6, 0, QStringLiteral("StreetlapTypeHighlight"), QStringLiteral("Zvýrazňovat"), QString(),
                StreetLapHighlightCaptions, def.StreetLapTypeHighlight);
    // Captions and signs are parallel lists, and the default is given in the stored text form. A
    // default of scStreetName and scCommunicationNumber, for example, becomes the first and third
    // signs joined by ", ".
    Frame.CheckGroup(7, 0, QStringLiteral("LabelCompound"), QStringLiteral("Popis úseků"), QString(),
                     StreetLapCompoundCaptions, StreetLapCompoundSigns,
                     StreetLapCompoundToStr(def.StreetlapLabelCompound));
    Frame.MapSize(8, 0, QStringLiteral("ArrowSize"), QStringLiteral("Velikost šipek směru dopravy"), QString(),
                  TCfgMapSizeRange(1), def.StreetlapArrowSize);
}

// Several row keys, such as Draw, Ident and LabelCompound, repeat those of the lap page. They
// belong to different pages because each page is registered under its own section.
void TLayerStnCfg::CrossingConfigurationActivated(ICfgUniFrame& Frame) const
{
    const TLayerStnCfgRec def = DefaultRec();
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení křižovatek"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace křižovatek"), QString(), true);
    Frame.WindowCheck(1, 0, QStringLiteral("SymbolDraw"), QStringLiteral("Kreslení uzlů"), QString(), true);
    Frame.WindowCheck(2, 0, QStringLiteral("LabelDraw"), QStringLiteral("Kreslení popisek"), QString(), true);
    Frame.ScaleRange(3, 0, QStringLiteral("SymbolScaleRange"), QStringLiteral("Zobrazovat uzly v rozsahu"), QString(),
                     def.CrossingSymbolScaleRange);
    Frame.ScaleRange(4, 0, QStringLiteral("LabelScaleRange"), QStringLiteral("Zobrazovat popisky v rozsahu"),
                     QString(), def.CrossingLabelScaleRange);
    Frame.CheckGroup(5, 0, QStringLiteral("LabelCompound"), QStringLiteral("Popis křižovatek tvoří"), QString(),
                     CrossingCompoundCaptions, CrossingCompoundSigns,
                     CrossingCompoundToStr(def.CrossingLabelCompound));
}

void TLayerStnCfg::OwnLabelConfigurationActivated(ICfgUniFrame& Frame) const
{
    const TLayerStnCfgRec def = DefaultRec();
    // Own labels are the one kind whose drawing is offered as off by default.
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení"), QString(), false);
    Frame.ScaleRange(1, 0, QStringLiteral("ScaleRange"), QStringLiteral("Zobrazovat v rozsahu"), QString(),
                     def.OwnLabelScaleRange);
}

void TLayerStnCfg::StreetlapConfigurationCommunicationClassActivated(ICfgAttrListFrame& Frame) const
{
    QStringList items;
    // An item is the class number, an equals sign and the class name, so class 0 gives "0="
    // followed by RoadClassNames[0].
    for (int c = 0; c < RoadClassCount; ++c)
        items << QString::number(c) + QLatin1Char('=') + RoadClassNames[size_t(c)];
    Frame.SetItems(items);
    Frame.SetTypes(TPileTypes{ptDraw});
    Frame.SetPalette(layerPalette());
    // The range test keeps the cast to TCommunicationClass within the enumeration: -1 or
    // RoadClassCount falls back to the communication-type style. The handler captures nothing, so
    // it does not depend on the configuration staying alive.
    Frame.SetOnDefault([](int32_t Number, TPileAttr& Attr) {
        Attr = Number >= 0 && Number < RoadClassCount ? CommunicationClassDefaultStyle(TCommunicationClass(Number))
                                                      : CommunicationTypeDefaultStyle();
    });
}

void TLayerStnCfg::StreetlapConfigurationCommunicationTypeActivated(ICfgAttrListFrame& Frame) const
{
    QStringList items;
    // The number before the equals sign is the code from the code list, not the position in it, so
    // codes may have gaps. An empty list gives a page without items.
    for (const TStreetLapCommTypeRec& t : FStreetLapCommType)
        items << QString::number(t.Code) + QLatin1Char('=') + t.Name;
    Frame.SetItems(items);
    Frame.SetTypes(TPileTypes{ptDraw});
    Frame.SetPalette(layerPalette());
    // The number is ignored because all communication types share one default style.
    Frame.SetOnDefault([](int32_t, TPileAttr& Attr) { Attr = CommunicationTypeDefaultStyle(); });
}

// ---- the layer display tree -------------------------------------------------------------------

void TLayerStnCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The tree items carry these load and save handlers, which hold the configuration weakly, as
    // the page handlers do.
    const std::weak_ptr<TLayerStnCfg> self = weak_from_this();
    const TWdaLoadValueEvent load = WdaLoadValueOf(self);
    const TWdaSaveValueEvent save = WdaSaveValueOf(self);
    const TWdaValueItems items{load, save};
    // The last two arguments say whether the item has a draw switch and an identify switch. They
    // have to agree with the tables in itemCheck: a name added with Ident true needs an entry in
    // idents as well as in draws.
    const auto add = [&items](const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                              bool Draw, bool Ident) { return items.Add(Parent, Name, Tag, Text, Draw, Ident); };
    const std::shared_ptr<ILayerStn> layer = stnLayer();
    // False both without the layer and without its object file. The layer item is added either
    // way, but the branch below it is not, and the early return also guarantees that layer is
    // non-null further down.
    const bool objects = layer && layer->ExistsObjFile();
    const IldItemPtr layerItem = netcfg::AddLayerItem(items, RootItem, ltStn, objects, GetCfgSection());
    if (!objects)
        return;
    // The name is the key by which itemCheck finds the window check, while the text is what the
    // tree is given as caption. Renaming an item here alone would cut its switch off from its
    // setting.
    const IldItemPtr lap = add(layerItem, QStringLiteral("Streetlap"), QVariant(), QStringLiteral("úseky"), true, true);
    add(lap, QStringLiteral("StreetlapLine"), QVariant(), QStringLiteral("spojnice"), true, false);
    add(lap, QStringLiteral("StreetlapLabel"), QVariant(), QStringLiteral("názvy úseků"), true, false);
    const IldItemPtr crossing =
        add(layerItem, QStringLiteral("Crossing"), QVariant(), QStringLiteral("křižovatky"), true, true);
    add(crossing, QStringLiteral("CrossingSymbol"), QVariant(), QStringLiteral("uzly"), true, false);
    add(crossing, QStringLiteral("CrossingLabel"), QVariant(), QStringLiteral("popisky"), true, false);
    if (layer->ExistsOwnLabels())
        add(layerItem, QStringLiteral("OwnLabel"), QVariant(), QStringLiteral("Vlastní popis"), true, false);
}

TWindowCheck* TLayerStnCfg::itemCheck(TWdaActionType ActionType, const IldItemPtr& Item)
{
    using R = TLayerStnCfgRec;
    // The tables hold member pointers, so one static copy serves all configurations and is applied
    // to the FRec of this one. "StreetlapLine" with the draw action leads to
    // FRec.StreetlapLineDraw; with the identify action it gives null, since idents has no such
    // name.
    static const netcfg::TItemSwitch<R> draws[] = {
        {"Layer", &R::Draw},
        {"Streetlap", &R::StreetlapDraw},
        {"StreetlapLine", &R::StreetlapLineDraw},
        {"StreetlapLabel", &R::StreetlapLabelDraw},
        {"Crossing", &R::CrossingDraw},
        {"CrossingSymbol", &R::CrossingSymbolDraw},
        {"CrossingLabel", &R::CrossingLabelDraw},
        {"OwnLabel", &R::OwnLabelDraw},
    };
    static const netcfg::TItemSwitch<R> idents[] = {
        {"Layer", &R::Ident},
        {"Streetlap", &R::StreetlapIdent},
        {"Crossing", &R::CrossingIdent},
    };
    return netcfg::ItemCheck(FRec, ActionType, Item, draws, idents);
}

bool TLayerStnCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // A null from itemCheck is passed on, so LoadSwitch decides the answer for a name or kind
    // outside the tables.
    return netcfg::LoadSwitch(itemCheck(ActionType, Item), WinID);
}

void TLayerStnCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    // The pointer leads straight into FRec, the record that getters such as GetStreetlapDraw read,
    // so no separate copy has to be brought up to date.
    netcfg::SaveSwitch(itemCheck(ActionType, Item), WinID, Value);
}
