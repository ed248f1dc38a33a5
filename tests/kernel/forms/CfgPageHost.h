#pragma once
// What the configuration dialog does with a page, for the page tests: makes
// it with its registration's texts and handler, activates and loads it,
// validates, saves into one new empty store and merges that into the
// stored configuration; standard and factory settings are Default then
// Select.
#include "kernel/forms/CfgUniFrm.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class TCfgPageHost
{
public:
    TCfgPageHost(const QString& Section, const QString& Caption, const TOnActivateCfgUniFrame& Handler)
        : Dialog(std::make_unique<QWidget>())
    {
        Page = TxFrame::Create<TCfgUniFrm>(Dialog.get());
        Page->SetSection(Section);
        Page->SetDescription(Section);
        Page->SetCaption(Caption);
        Page->SetOnActivate([Handler](ICfgFrame& Frame) {
            if (auto* uni = dynamic_cast<ICfgUniFrame*>(&Frame))
                Handler(*uni);
        });
        Page->Activate();
    }
    // The page of a service's registration, as the dialog opens it.
    explicit TCfgPageHost(const TRegisterFrame& Frame)
        : TCfgPageHost(Frame.Section, Frame.Caption, [Handler = Frame.OnActivate](ICfgUniFrame& UniFrame) {
              if (Handler)
                  Handler(UniFrame);
          })
    {
        Page->SetDescription(Frame.Description);
    }

    void Load(const IMapCfgStoragePtr& Cfg) { Page->Load(Cfg); }
    // The page's Save into a new empty store, merged into Stored; the new
    // store is returned.
    IMapCfgStoragePtr SaveMerged(const IMapCfgStoragePtr& Stored)
    {
        auto saved = TMapCfgStorage::Create();
        Page->Save(saved);
        if (Stored)
            Stored->Merge(saved);
        return saved;
    }
    void StandardSettings(const IMapCfgStoragePtr& Cfg)
    {
        Page->Default(Cfg);
        Page->Select();
    }

    // The lines "Section|Ident=Value" of a store, in order.
    static QStringList Lines(const IMapCfgStoragePtr& Cfg)
    {
        QStringList lines;
        for (int i = 0; i < Cfg->GetCount(); ++i)
            lines << Cfg->GetItems(i);
        return lines;
    }

    std::unique_ptr<QWidget> Dialog;
    TCfgUniFrm* Page = nullptr;
};
