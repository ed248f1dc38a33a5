#pragma once
// The doubles that the identification tests share with the end-to-end test
// of the graphic-file layer: the sound, the user's settings, the GUI registry
// that finds the tool window, and the rows of the tool window's tree.
#include "kernel/base/MapInterface.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace identtest {

using namespace karbo::test;

class TSoundRec : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps << int(BT); }
    QList<int> Beeps;
};

class TIdentGui : public TGuiDouble
{
public:
    QObject* FindToolWindow(const QMetaObject& Class) const override
    {
        return Window && Window->metaObject() == &Class ? Window : nullptr;
    }
    void ShowDependedTools(TOperatingModeType) override {}
    void HideDependedTools(TOperatingModeType) override {}
    QObject* Window = nullptr;
};

class TUserCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

// The rows of the tool window's tree: layer nodes, then their elements
// indented by two blanks.
inline QStringList IdentTreeRows(const QAbstractItemModel& Model)
{
    QStringList rows;
    for (int l = 0; l < Model.rowCount(); ++l) {
        const QModelIndex layer = Model.index(l, 0);
        rows << layer.data().toString();
        for (int e = 0; e < Model.rowCount(layer); ++e)
            rows << QStringLiteral("  ") + Model.index(e, 0, layer).data().toString();
    }
    return rows;
}

} // namespace identtest
