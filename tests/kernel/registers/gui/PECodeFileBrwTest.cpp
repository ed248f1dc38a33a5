// The picker of an outside code book of the asset register, offscreen on a
// real store: only the asked code book is offered, a double click picks,
// cancel picks nothing, and a missing table is reported and not created.
#include "../RegisterFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/PECodeFileBrw.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace pecodefilebrwtest {

namespace {

// The work file is handed out whatever the flag says, and there is no application behind the
// layer. File is public so that the fixture can put an opened graphic file into it.
class TWorkLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
};

// Offers the graphic layer and answers null for any other kind of layer. Grf keeps its concrete
// type, which lets SetUp reach the File field that the interface does not show.
class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TWorkLayer> Grf = std::make_shared<TWorkLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

class PECodePicker : public RegisterWorld
{
protected:
    void SetUp() override
    {
        RegisterWorld::SetUp();
        Map->SetLayers(Layers);
        TIdaError e;
        // Vyber and Seznam take no database argument, so a real work file in Db has to be in place
        // before either is called. If the open fails, the fatal assertion in SetUp makes the
        // framework skip the test body, while TearDown still runs.
        Layers->Grf->File = TGrfFile::Open(Db, QStringLiteral("VODOVOD_OBJ"), QString(), true, e);
        ASSERT_TRUE(Layers->Grf->File) << IdaErrorToStr(e).toStdString();
        // Stands in for the modal run, which would block without a user. A pick closes the dialog
        // during Look, so it is no longer visible and its accepted result is returned; a dialog
        // still open is rejected, which plays the cancel button. A dialog of another type is
        // rejected without a look.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            if (auto* b = dynamic_cast<TBrwPECodeFile*>(&d))
                Look(*b);
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
    // What the user sees, then OnBrowser acting.
    void Look(TBrwPECodeFile& B)
    {
        ++Runs;
        Caption = B.windowTitle();
        Rows.clear();
        // The children of the root are read in the order the tree holds them, so Rows checks the
        // sorting as well as the filter. Rows is cleared first and thus describes the last look,
        // while Runs adds up over the whole test.
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            Rows << B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "Code")
                        .toString();
        Index = B.IdaBrowser->DataSource()->GetActiveIndex();
        if (OnBrowser)
            OnBrowser(B);
    }
    // The list runs its own modal loop: the look comes once it is up.
    void Browse(const std::function<void()>& Open)
    {
        // A zero timer fires when an event loop next runs, which is the one the list starts inside
        // Open. Rejecting the list there ends that loop and lets Open return; without it the test
        // would hang.
        QTimer::singleShot(0, [this] {
            auto* b = qobject_cast<TBrwPECodeFile*>(QApplication::activeModalWidget());
            if (!b)
                return;
            Look(*b);
            if (b->isVisible())
                b->reject();
        });
        Open();
        // If Open came back without running a loop, the timer is still waiting. It is run out
        // here, while the fixture it captured is alive; it then finds no picker and leaves Runs as
        // it was.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // ExecDialog is static and the replacement captures this fixture, so it must not outlive
        // the test. The code book and the work file are then let go before the base class takes
        // its world down.
        TAplikRes::ExecDialog = FSavedExec;
        Codes.reset();
        Layers.reset();
        RegisterWorld::TearDown();
    }
    // Creates the code book table, so a test that leaves this out runs without one. The entries of
    // SkupMaj go in as 8 and then 2, against the order of their codes, and the last argument of
    // Add is the number that a pick returns.
    void Fill()
    {
        TIdaError e;
        Codes = TPECodeFile::Open(ftUndetermined, Db, e, PECodeFileTable);
        ASSERT_TRUE(Codes) << IdaErrorToStr(e).toStdString();
        ASSERT_TRUE(Codes->Add("SkupMaj", "Skupiny majetku", "8;Stavby;vodovody", "8", 4));
        ASSERT_TRUE(Codes->Add("SkupMaj", "Skupiny majetku", "2;Stroje", "2", 9));
        ASSERT_TRUE(Codes->Add("TypDokl", "Typy dokladů", "100;Příjemka", "100", 1));
        // Adding an entry and deleting it again leaves the code book without a live entry, though
        // the table has held its name.
        ASSERT_TRUE(Codes->Add("Prázdný", "Prázdný číselník", "x", "x", 1));
        ASSERT_TRUE(Codes->Delete("Prázdný", 1));
    }
    // Focuses the row of Code and double-clicks it.
    static void DoubleClick(TBrwPECodeFile& B, const QString& Code)
    {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), "Code") ==
                Code) {
                // The signal carries an invalid index, so the handler cannot learn the row from
                // it: the focus has to be set first. If no row has the code, the test is marked as
                // failed and the caller goes on to close the dialog.
                B.IdaBrowser->SetFocusedNode(node.get());
                Q_EMIT B.IdaBrowser->doubleClicked(QModelIndex());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no row " << Code.toStdString();
    }

    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    IPECodeFilePtr Codes;
    std::function<void(TBrwPECodeFile&)> OnBrowser;
    int Runs = 0;
    QString Caption;
    QString Index;
    QStringList Rows;
    QStringList Shown;

private:
    // Answers each message with yes and keeps its text, so no message box waits for a click. As a
    // member declared after Shown it is destroyed before it and cannot write to a list that is
    // gone.
    TMessagePresenterScope FPresenter{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int,
                                             bool, bool, bool& Checked) {
        Checked = false;
        Shown << Msg;
        return true;
    }};
    // Initialised while the fixture is constructed, hence before SetUp replaces the function.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

} // namespace

TEST(PECodeColumns, FollowTheTableWithTheCodeBookAsTheNamesSearchValue)
{
    const TWizardFields w = TBrwPECodeFile::CodeWizards(QStringLiteral("SkupMaj"));
    ASSERT_EQ(w.size(), 6);
    EXPECT_EQ(w[0].Visible, wvNever);
    EXPECT_EQ(w[0].SearchConst, "SkupMaj");
    EXPECT_EQ(w[1].Visible, wvNever);
    EXPECT_EQ(w[2].Visible, wvHide);
    EXPECT_EQ(w[2].LinkIndex, "Number");
    EXPECT_EQ(w[3].Visible, wvShow);
    EXPECT_EQ(w[3].LinkIndex, "Code");
    EXPECT_EQ(w[4].Width, 300);
    EXPECT_EQ(w[5].DataType, wtSelect);
    EXPECT_TRUE(w[5].ReadOnly);
}

// Entry 8 was added with number 4, so the pick must give 4 and the full content, not the code.
// Rows comes out as 2, 8 although 8 was added first, and the 100 of TypDokl is absent.
TEST_F(PECodePicker, ADoubleClickPicksAnEntryOfTheAskedCodeBookOnly)
{
    Fill();
    OnBrowser = [](TBrwPECodeFile& B) { DoubleClick(B, "8"); };
    int32_t number = 0;
    QString content;
    ASSERT_TRUE(TBrwPECodeFile::Vyber(QStringLiteral("SkupMaj"), number, content));
    EXPECT_EQ(number, 4);
    EXPECT_EQ(content, "8;Stavby;vodovody");
    EXPECT_EQ(Caption, "Skupiny majetku");
    EXPECT_EQ(Index, "Code");
    EXPECT_EQ(Rows, (QStringList{"2", "8"}));
}

TEST_F(PECodePicker, AnEmptyCodeBookShowsNothingAndCancelPicksNothing)
{
    Fill();
    // Both outputs start with recognisable values, so the test notices if a cancelled pick
    // overwrites them. The picker still opens once for a code book without entries.
    int32_t number = 5;
    QString content = QStringLiteral("před");
    EXPECT_FALSE(TBrwPECodeFile::Vyber(QStringLiteral("Prázdný"), number, content));
    EXPECT_EQ(Runs, 1);
    EXPECT_TRUE(Rows.isEmpty());
    EXPECT_EQ(number, 5);
    EXPECT_EQ(content, "před");
}

TEST_F(PECodePicker, TheListShowsOnlyItsCodeBook)
{
    Fill();
    Browse([] { TBrwPECodeFile::Seznam(QStringLiteral("TypDokl")); });
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Rows, QStringList{"100"});
    EXPECT_EQ(Caption, "Typy dokladů");
}

TEST_F(PECodePicker, WithoutTheTableTheOpenErrorAndNoBrowser)
{
    int32_t number = 0;
    QString content;
    EXPECT_FALSE(TBrwPECodeFile::Vyber(QStringLiteral("SkupMaj"), number, content));
    // Called without Browse because no list is expected to open. Each of the two calls reports
    // once, which makes two messages, and Runs stays at zero.
    TBrwPECodeFile::Seznam(QStringLiteral("SkupMaj"));
    EXPECT_EQ(Runs, 0);
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_TRUE(Shown[0].contains("databáze číselníků GINIS")) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(Db)) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains("CodeFile_PECO")) << Shown[0].toStdString();
    // Still not created.
    TIdaError e;
    EXPECT_FALSE(TPECodeFile::OpenForRegister(Db, e));
}

} // namespace pecodefilebrwtest
