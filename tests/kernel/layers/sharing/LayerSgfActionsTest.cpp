// The sharing layer's command: its right, its visibility by the right and
// its enabling while no tracked long process runs.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/layers/sharing/LayerSgfActions.h"

#include <QAction>

#include <gtest/gtest.h>

namespace layersgfactionstest {

class TRightsLog : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        // One line a right: name parts joined by backslashes, the groups as a number, then the
        // description joined the same way.
        Lines << Name.join(QLatin1Char('\\')) + QStringLiteral(" | ") + QString::number(DefaultGroups) +
                     QStringLiteral(" | ") + Description.join(QLatin1Char('\\'));
    }
    QStringList Lines;
};

class TGranted : public IRightsMgr
{
public:
    // Overriding one overload hides the others of that name, so the base's are brought back by the
    // using line below.
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

} // namespace layersgfactionstest

using namespace layersgfactionstest;

TEST(LayerSgfActions, TheAdministrationCommandFollowsItsRightAndTheLongProcesses)
{
    TLayerSgfActions module;
    ASSERT_TRUE(module.A_EditSharing);
    EXPECT_EQ(module.A_EditSharing->text(), QString::fromUtf8("Správa sdílených souborů ..."));
    const auto log = std::make_shared<TRightsLog>();
    module.RegisterRights(log);
    EXPECT_TRUE(log->Lines.contains(QStringLiteral("Tools\\Sgf\\EditSharing | %1 | ").arg(int(sgAdministrators)) +
                                    QString::fromUtf8("Nástroje\\Sdílené soubory\\Editovat sdílení")))
        << log->Lines.join(QLatin1Char('\n')).toStdString();
    const auto rights = std::make_shared<TGranted>();
    // Nothing is granted yet, so the command must be both hidden and disabled.
    module.RefreshRights(rights);
    EXPECT_FALSE(module.A_EditSharing->isVisible());
    module.UpdateActions();
    EXPECT_FALSE(module.A_EditSharing->isEnabled());
    rights->Granted << QStringLiteral("Tools\\Sgf\\EditSharing");
    // The same rights object now answers differently, but the module notices only when refreshed;
    // the enabled state follows with the next UpdateActions.
    module.RefreshRights(rights);
    EXPECT_TRUE(module.A_EditSharing->isVisible());
    module.UpdateActions();
    EXPECT_TRUE(module.A_EditSharing->isEnabled());
    // The right is still granted, so only the running process can disable the command here.
    SetAppState(asProcess);
    module.UpdateActions();
    EXPECT_FALSE(module.A_EditSharing->isEnabled());
    // The state belongs to the whole program and not to the module, so it must be taken back or it
    // would reach later tests.
    ResetAppState(asProcess);
    module.UpdateActions();
    EXPECT_TRUE(module.A_EditSharing->isEnabled());
}
