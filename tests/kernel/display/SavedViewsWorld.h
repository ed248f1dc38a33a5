#pragma once
// The saved views at work: the measuring world's GUI registry over a main
// window with its main menu and an offscreen map window 0 (400 × 300 at
// 1:1000), the real settings-template store of the embedded engine with
// user 5 logged in, the layer display tool window, and a layer manager whose
// display tree is a real tree of items over switches kept per window:
// root
//  +- Layer GRF "Aplikační soubory" (draw, ident)
//  |   +- File silnice (draw, ident)
//  |   +- File reky (draw, ident)
//  +- Grid "Souřadnicová síť" (draw)
// The registry, the thread's map and the store are the test's own; the
// earlier ones come back after each test.
#include "MeasureWorld.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/TwLayerDisplay.h"
#include "support/TemplateWorld.h"

#include <QMap>
#include <tuple>

namespace karbo::test {

// The graphic-file layer as far as the hint's samples ask it: its work file.
class TSampleGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    std::shared_ptr<IGrfFile> File;
};

// The switches of the display tree per item text, kind and window; all on
// until set.
class TViewLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<IldItem> GetDisplaySettings() override { return Root; }
    void BuildDisplaySettings(TWinID) override
    {
        Root = TldItem::CreateRoot();
        Root->SetText(QStringLiteral("root"));
        const IldItemPtr grf = add(Root, "Layer", QStringLiteral("GRF"), QStringLiteral("Aplikační soubory"), true);
        add(grf, "File", QStringLiteral("silnice"), QStringLiteral("silnice"), true);
        add(grf, "File", QStringLiteral("reky"), QStringLiteral("reky"), true);
        add(Root, "Grid", QStringLiteral("Grid"), QStringLiteral("Souřadnicová síť"), false);
    }
    bool Value(TWdaActionType Kind, const QString& Text, TWinID Window) const
    {
        return Values.value({Text, int(Kind), int(Window)}, true);
    }

    IldItemPtr Root;
    std::shared_ptr<ILayerGRF> Grf;
    QMap<std::tuple<QString, int, int>, bool> Values;

private:
    IldItemPtr add(const IldItemPtr& Parent, const char* Name, const QString& Tag, const QString& Text, bool Ident)
    {
        IldItemPtr item = Parent->AddItem(QString::fromLatin1(Name), Tag);
        item->SetText(Text);
        item->SetDrawVisible(true);
        item->SetIdentVisible(Ident);
        item->SetOnLoadValue([this](TWdaActionType a, const IldItemPtr& i, TWinID w) { return Value(a, i->Text(), w); });
        item->SetOnSaveValue(
            [this](TWdaActionType a, const IldItemPtr& i, TWinID w, bool v) { Values[{i->Text(), int(a), int(w)}] = v; });
        return item;
    }
};

class TSavedViewsWorld : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        FOuterMap = Map;
        Store = std::make_unique<TTemplateWorld>();
        TMeasureWorld::SetUp();
        Map->SetIda(Store->Ida);
        Map->SetAsc(Store->Asc);
        Map->SetSysAdmin(Store->SysAdmin);
        Map->SetDbTools(Store->Tools);
        Map->SetLayers(Layers);
        Layers->BuildDisplaySettings(0);
        LayerWindow = Gui->RegisterToolWindow<TTwLayerDisplay>();
    }
    void TearDown() override
    {
        TMeasureWorld::TearDown();
        Store.reset();
        Map = FOuterMap;
    }

    std::unique_ptr<TTemplateWorld> Store;
    std::shared_ptr<TViewLayers> Layers = std::make_shared<TViewLayers>();
    TTwLayerDisplay* LayerWindow = nullptr;

private:
    IMapInterfacePtr FOuterMap;
};

} // namespace karbo::test
