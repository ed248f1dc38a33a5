// The data provider's tool bar: named after the provider, never closed by the
// user, made once by its piece, and showing the provider's terms (nothing
// when the data came without them).
#include "kernel/app/TbDataInfo.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/TestSupport.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace tbdatainfotest {

namespace {

class TbDataInfo : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        TtbDataInfo::Register();
        QVariantMap params;
        // The bar is made through the creator that Register put under this name, the same way the
        // program gets it by name. It has to exist before the configuration is loaded and the bars
        // are activated.
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TtbDataInfo"), params, QStringLiteral("test")));
        Bar = qobject_cast<TtbDataInfo*>(Gui->FindToolBar(TtbDataInfo::staticMetaObject));
        ASSERT_NE(Bar, nullptr);
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
    }
    void TearDown() override
    {
        // Both the terms hook and the creator are shared by the whole process. The empty function
        // takes the creator's place, so later tests do not find this one.
        TtbDataInfo::TermsFile = nullptr;
        RegisterClassCreator(QStringLiteral("TtbDataInfo"), {});
        TGuiRegistryTest::TearDown();
    }
    // The memo's text of the dialog the button opens.
    QString ShownTerms()
    {
        // The two marker texts tell a dialog that never opened and a missing memo apart from terms
        // that are really empty.
        QString shown = QStringLiteral("<no dialog>");
        TInputEditDlg::OnShownForTest = [&shown](TInputEditDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Poskytovatel podkladových dat"));
            auto* memo = qobject_cast<QPlainTextEdit*>(d.RowControl(0));
            shown = memo ? memo->toPlainText() : QStringLiteral("<no memo>");
            EXPECT_TRUE(memo && memo->isReadOnly());
            // Ends the dialog from inside, so that the trigger below returns with the text already
            // taken.
            d.CancelBtn()->click();
        };
        Bar->tbxInfo->trigger();
        return shown;
    }

    TtbDataInfo* Bar = nullptr;
    karbo::test::TempDir Dir;
};

} // namespace

TEST_F(TbDataInfo, NamesTheProviderAndIsMadeOnce)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), QStringLiteral("Poskytovatel vektorových dat"));
    EXPECT_EQ(Bar->lblProvider->text(), QStringLiteral("  Podkladová data © ČÚZK  "));
    EXPECT_EQ(Bar->tbxInfo->text(), QStringLiteral("Podkladová data © ČÚZK"));
    QVariantMap params;
    RunClassCreator(QStringLiteral("TtbDataInfo"), params, QStringLiteral("test"));
    // A second bar would be the last registered one.
    EXPECT_EQ(Gui->FindToolBar(TtbDataInfo::staticMetaObject), Bar);
}

TEST_F(TbDataInfo, ACloseRequestIsRefused)
{
    // A tool bar counts as visible only when its window is shown too, so the main window comes
    // first.
    Main->show();
    Bar->ToolBar()->show();
    QApplication::processEvents();
    ASSERT_TRUE(Bar->ToolBar()->isVisible());
    // Qt returns false from close when the widget refuses the close event.
    EXPECT_FALSE(Bar->ToolBar()->close());
    EXPECT_TRUE(Bar->ToolBar()->isVisible());
    EXPECT_FALSE(Bar->CloseButton);
    // With this action hidden, the main window's menu of tool bars does not offer to switch the
    // bar off either.
    EXPECT_FALSE(Bar->ToolBar()->toggleViewAction()->isVisible());
    // It may be moved to any dock.
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::AllToolBarAreas));
}

TEST_F(TbDataInfo, ShowsTheTermsSuppliedWithTheData)
{
    const QString file = Dir.path() + QLatin1Char('/') + TtbDataInfo::TermsFileName;
    {
        // The inner block ends the file's life, which flushes and closes it before the bar reads
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Data jen pro orientaci. Šíření zakázáno.").toUtf8());
    }
    TtbDataInfo::TermsFile = [file] { return file; };
    EXPECT_EQ(ShownTerms(), QStringLiteral("Data jen pro orientaci. Šíření zakázáno."));
}

TEST_F(TbDataInfo, AMissingTermsFileGivesAnEmptyMemo)
{
    // Two ways to have no terms: a path where no file was written, and no function at all. Both
    // must still open the dialog, or the marker text would come back instead of an empty one.
    TtbDataInfo::TermsFile = [this]() -> QString { return Dir.path() + QStringLiteral("/nic.txt"); };
    EXPECT_EQ(ShownTerms(), QString());
    TtbDataInfo::TermsFile = nullptr;
    EXPECT_EQ(ShownTerms(), QString());
}

} // namespace tbdatainfotest
