// The three analysis browsers as the user meets them in the running program,
// offscreen: their captions and configuration names, the accident item that
// is enabled only for a row with accidents of its key and opens the browser
// of those accidents (filtered, captioned, the filter gone afterwards), the
// refresh that opens the form again over a refilled table, and the run
// without an active graphic file.
#include "AnalProgram.h"

#include "accidents/browsers/GrfAnalUsek.h"
#include "accidents/browsers/GrfAnalUzel.h"
#include "accidents/browsers/GrfAnalUzelMimo.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace grfanalbrwtest {

using namespace analprogram;

// Execute runs one browser from start to close, and Net selects the analysis table whose name the
// opened browser must carry. The strings are expected values that the tests compare with the live
// form.
struct TFormCase
{
    const char* Name;
    std::function<void()> Execute;
    const char* ClassName;
    const char* Caption;
    const char* Config;
    const char* Item;
    TAnalNet Net;
};
// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name instead of as raw bytes.
void PrintTo(const TFormCase& c, std::ostream* os) { *os << c.Name; }

// The node and outside cases share the item name tbxUzelNeh, so that name alone does not tell them
// apart; class, caption, configuration name and Net do.
const TFormCase FormCases[] = {
    {"Sections", [] { TfrmBrwAnalUsek::Execute(); }, "TfrmBrwAnalUsek", "Analýza dat nad úseky redukované sítě",
     "BrwAnalUsek", "tbxUsekNeh", TAnalNet::Usek},
    {"Nodes", [] { TfrmBrwAnalUzel::Execute(); }, "TfrmBrwAnalUzel", "Analýza dat nad uzly redukované sítě",
     "BrwAnalUzel", "tbxUzelNeh", TAnalNet::Uzel},
    {"Outside", [] { TfrmBrwAnalUzelMimo::Execute(); }, "TfrmBrwAnalUzelMimo", "Nehody mimo sledovanou síť",
     "BrwAnalUzelOut", "tbxUzelNeh", TAnalNet::UzelOut},
};

class AnalForm : public AnalProgramTest, public testing::WithParamInterface<TFormCase>
{
protected:
    // The rows of the form's grid with their keys.
    static QList<std::pair<PVirtualNode, std::pair<int32_t, int32_t>>> Keys(TGrfAnalBrw& Form)
    {
        QList<std::pair<PVirtualNode, std::pair<int32_t, int32_t>>> out;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children) {
            int32_t a = 0, b = 0;
            // The function returns a value, so an ASSERT macro would not compile here. A row whose
            // key cannot be read fails the test but is still listed.
            EXPECT_TRUE(Form.RowKey(Form.IdaBrowser->Row(node.get())->Record.data(), a, b));
            out.append({node.get(), {a, b}});
        }
        return out;
    }
    // Counts straight from the accident table by SQL, so the expected number does not depend on
    // the filter the form applies. COUNT gives one row even for a key without accidents, which
    // makes the [0][0] access valid.
    static int Accidents(int32_t Red1, int32_t Red2)
    {
        return Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Red1 = %2 AND Red2 = %3")
                        .arg(SqlQuotedIdent(Table(cNehPolSuffix)))
                        .arg(Red1)
                        .arg(Red2))[0][0]
            .toInt();
    }
};

TEST_P(AnalForm, TheFormShowsItsTableUnderItsCaptionAndName)
{
    const TFormCase& c = GetParam();
    // The expectations on the form sit in a callback. Without this flag a form that never came up
    // would skip them all and the test would still pass.
    bool seen = false;
    QStringList shown;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        // Taken before the network is generated, so a message from that step also counts against
        // the empty list expected at the end.
        const qsizetype mark = Mark();
        Generate(TNetSize{});
        WhenUp([&](QWidget* w) {
            auto* form = dynamic_cast<TGrfAnalBrw*>(w);
            ASSERT_TRUE(form);
            seen = true;
            EXPECT_STREQ(form->metaObject()->className(), c.ClassName);
            EXPECT_TRUE(form->windowTitle().startsWith(u(c.Caption))) << form->windowTitle().toStdString();
            EXPECT_TRUE(form->CfgSection().contains(u(c.Config))) << form->CfgSection().toStdString();
            EXPECT_EQ(form->tbxNeh->objectName(), u(c.Item));
            EXPECT_EQ(form->tbxNeh->toolTip(), u("Nehody úseku redukované sítě"));
            EXPECT_EQ(form->tbxRefresh->toolTip(), u("Aktualizovat obsah seznamu"));
            EXPECT_EQ(form->IdaBrowser->DataSource()->GetName(), AnalTableName(c.Net, Place().GrfTable));
            EXPECT_GT(form->IdaBrowser->RootNode()->Children.size(), 0u);
        });
        c.Execute();
        shown = Since(mark);
    }));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

// The accident item follows the focused row, and opens the accidents of the
// row's key under the caption of the row; the filter goes afterwards.
TEST_P(AnalForm, TheAccidentItemShowsTheAccidentsOfTheFocusedRow)
{
    const TFormCase& c = GetParam();
    int opened = 0;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        WhenUp([&](QWidget* w) {
            auto* form = dynamic_cast<TGrfAnalBrw*>(w);
            ASSERT_TRUE(form && form->NehTbl());
            const IidaDataSourcePtr accidents = form->NehTbl()->GetDataSource();
            // The unfiltered total, read before any row is opened; it is the reference for the
            // check that the filter has gone.
            const int all = accidents->GetRecordCount();
            for (const auto& [node, key] : Keys(*form)) {
                form->IdaBrowser->SetFocusedNode(node);
                // Lets pending events run after the focus change, before the state of the item is
                // read.
                QCoreApplication::processEvents();
                const int count = Accidents(key.first, key.second);
                EXPECT_EQ(form->tbxNeh->isEnabled(), count > 0) << key.first << "." << key.second;
                // Every row has its enabled state checked, but only the first one with accidents
                // is opened. Once a browser has been counted, the remaining rows stop here.
                if (count == 0 || opened > 0)
                    continue;
                // A section key 3, 7 gives "Nehody úseku: 3.7"; a node key 7, 0 or 0, 7 gives
                // "Nehody uzlu: 7", because the two parts are added. The trailing spaces belong to
                // the compared prefix and keep node 1 from matching a caption for node 12.
                const QString caption = c.Net == TAnalNet::Usek
                                            ? u("Nehody úseku: %1.%2    ").arg(key.first).arg(key.second)
                                            : u("Nehody uzlu: %1    ").arg(key.first + key.second);
                // Registered before the trigger that opens the inner browser. The count and
                // caption are copied because they belong to this pass of the loop.
                WhenUp([&, count, caption](QWidget* inner) {
                    auto* browser = dynamic_cast<TGrfBrw*>(inner);
                    ASSERT_TRUE(browser);
                    ASSERT_NE(browser, form);
                    ++opened;
                    EXPECT_TRUE(browser->windowTitle().startsWith(caption)) << browser->windowTitle().toStdString();
                    EXPECT_EQ(browser->IdaBrowser->DataSource()->GetRecordCount(), count);
                }, form);
                form->tbxNeh->trigger();
                // With 5 accidents in all and 2 for the row, the inner browser must show 2 and
                // this source must be back at 5.
                EXPECT_EQ(accidents->GetRecordCount(), all) << "the filter stays after the browser";
            }
        });
        c.Execute();
    }));
    // Zero means that no row had accidents or that no browser came up, so the checks inside the
    // callback cannot be skipped unnoticed.
    EXPECT_EQ(opened, 1);
}

// The refresh closes the form and opens it again over a refilled table (rows
// spoilt behind the table's back come back); without a refresh the loop ends.
TEST_P(AnalForm, TheRefreshOpensTheFormAgainOverARefilledTable)
{
    const TFormCase& c = GetParam();
    int forms = 0;
    QList<int> spoilt;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        Generate(TNetSize{});
        const QString name = SqlQuotedIdent(AnalTableName(c.Net, Place().GrfTable));
        // Called once for each form that opens: counts it and records how many rows hold the
        // marker 999 at that moment. It returns the form, hence EXPECT here and ASSERT in the
        // callers.
        const auto look = [&](QWidget* w) {
            auto* form = dynamic_cast<TGrfAnalBrw*>(w);
            EXPECT_TRUE(form);
            ++forms;
            spoilt << Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Cyklo = 999").arg(name))[0][0].toInt();
            return form;
        };
        // A failed ASSERT leaves only this lambda; the caller still goes on to trigger the
        // refresh.
        const auto spoil = [&] {
            ASSERT_TRUE(OtherWriter(QStringLiteral("UPDATE %1 SET Cyklo = 999").arg(name)));
        };
        // Each callback registers the next one before it triggers the refresh. The third triggers
        // nothing, so Execute can return. The nested callbacks use look and spoil by reference,
        // which holds because both live in the body that calls Execute.
        WhenUp([&](QWidget* w) {
            TGrfAnalBrw* form = look(w);
            ASSERT_TRUE(form);
            WhenUp(
                [&](QWidget* second) {
                    TGrfAnalBrw* again = look(second);
                    ASSERT_TRUE(again);
                    WhenUp([&](QWidget* third) { look(third); }, second);
                    spoil();
                    again->tbxRefresh->trigger();
                },
                w);
            spoil();
            form->tbxRefresh->trigger();
        });
        c.Execute();
    }));
    EXPECT_EQ(forms, 3);
    // The first zero shows that the marker does not occur in fresh data; the other two show that
    // each refill removed it. A refresh that kept the old rows would record their number instead.
    EXPECT_EQ(spoilt, (QList<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Forms, AnalForm, testing::ValuesIn(FormCases),
                         [](const testing::TestParamInfo<TFormCase>& i) { return std::string(i.param.Name); });

// Takes no parameter: these tests choose their browsers themselves and run once, not once for each
// form case.
class AnalFormAlone : public AnalProgramTest
{
};

TEST_F(AnalFormAlone, WithoutAnActiveGraphicFileNothingIsShownAndNothingSaid)
{
    bool shown = false;
    QStringList said;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const qsizetype mark = Mark();
        // Holds the layer manager while the program runs without one, so that the same object can
        // be put back after Execute.
        const ILayerMgrPtr layers = Map->GetLayers();
        Map->SetLayers(nullptr);
        // Fires inside the event loop of a modal window if one opens, and closes it so that
        // Execute can return. Otherwise it fires in the processEvents call below.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        TfrmBrwAnalUsek::Execute();
        Map->SetLayers(layers);
        QCoreApplication::processEvents();
        said = Since(mark);
    }));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
}

TEST_F(AnalFormAlone, AFailureIsShownAsAnErrorAndNoBrowser)
{
    bool shown = false;
    QString expected;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        // Sections and nodes but no accident table: the one the new file
        // came with is lost.
        OpenDarad(cUsekSuffix)->Close();
        const IidaManagerPtr ida = Map->GetIda();
        ASSERT_TRUE(ida->TableDelete(ida->GetDefaultSession(), Place().Database, Table(cNehPolSuffix)));
        ASSERT_FALSE(ida->TableExists(ida->GetDefaultSession(), Place().Database, Table(cNehPolSuffix)));
        expected = u("Soubor %1 nebyl nalezen !").arg(Table(cNehPolSuffix));
        QTimer::singleShot(0, [&] {
            // The cast yields null both for no modal window and for one of another kind, so only
            // an analysis browser counts as shown.
            if (QWidget* w = QApplication::activeModalWidget(); dynamic_cast<TGrfAnalBrw*>(w)) {
                shown = true;
                w->close();
            }
        });
        // Drops whatever the preparation reported, so that the first message left is the one from
        // Execute.
        Messages.clear();
        TfrmBrwAnalUsek::Execute();
        QCoreApplication::processEvents();
    }));
    EXPECT_FALSE(shown);
    // value(0) gives an empty string when nothing was reported, so silence fails as a mismatch
    // instead of an index out of range.
    EXPECT_EQ(Messages.value(0), expected) << Messages.join(u'|').toStdString();
}

// A network without nodes or sections has nothing to analyse: the node and
// section analyses say so and how to draw one, and open no empty list; the
// accidents outside the network are an answer of their own even when there
// are none, and their list opens empty without a word.
TEST_F(AnalFormAlone, AnEmptyNetworkIsToldWithWhatToDoInsteadOfAnEmptyList)
{
    struct TCase
    {
        std::function<void()> Execute;
        // Serves twice: as the word expected in the message and as the tag recorded if a browser
        // opens after all.
        QString Missing;
    };
    const QList<TCase> told{{[] { TfrmBrwAnalUzel::Execute(); }, u("uzel")}, {[] { TfrmBrwAnalUsek::Execute(); }, u("úsek")}};
    QStringList shownFor;
    QStringList said;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix), sections = OpenDarad(cUsekSuffix),
                              accidents = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(nodes && sections && accidents);
        nodes->Close();
        sections->Close();
        accidents->Close();
        const auto closeShown = [&shownFor](const QString& Name) {
            // Name is copied because the timer fires after closeShown has returned; shownFor
            // outlives the whole run and can be held by reference.
            QTimer::singleShot(0, [&shownFor, Name] {
                if (QWidget* w = QApplication::activeModalWidget(); dynamic_cast<TGrfAnalBrw*>(w)) {
                    shownFor << Name;
                    w->close();
                }
            });
        };
        for (const TCase& c : told) {
            closeShown(c.Missing);
            Messages.clear();
            c.Execute();
            // Makes an unused watch fire within its own turn. Left pending, it could close the
            // next browser and record it under the wrong name.
            QCoreApplication::processEvents();
            // Adds one entry for each case even when nothing was said, so the positions in said
            // match those in told, with the outside case last.
            said << Messages.join(u'|');
        }
        closeShown(u("mimo"));
        Messages.clear();
        TfrmBrwAnalUzelMimo::Execute();
        QCoreApplication::processEvents();
        said << Messages.join(u'|');
    }));
    EXPECT_EQ(shownFor, QStringList{u("mimo")});
    // Stops the test here if an entry is absent, since the loop and the last check index the list
    // directly.
    ASSERT_EQ(said.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(said[i].startsWith(u("Redukovaná síť aktivního souboru nemá žádný ") + told[i].Missing + u(",")))
            << said[i].toStdString();
        EXPECT_TRUE(said[i].contains(u("„Objekt → Tvorba objektu“"))) << said[i].toStdString();
        EXPECT_TRUE(said[i].contains(u("lokalizační plochy"))) << said[i].toStdString();
    }
    EXPECT_EQ(said[2], QString());
}

} // namespace grfanalbrwtest
