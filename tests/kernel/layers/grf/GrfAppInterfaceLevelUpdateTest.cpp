// The level table of the active graphic file brought in line with the
// levels the application synchronises, on a real store: the question, the
// section dialog of a table without sections (answered through its seam),
// the levels added, renamed and removed, one archived change, and nothing
// written when the user declines or the synchronisation keeps the file.
#include "GrfAppInterfaceStoreWorld.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <ostream>

namespace grfappinterfacelevelupdatetest {

namespace {

using namespace grfapp_store;

// The tests use this one name both for the stored table and for the attached file, so what they
// store is what the update finds as active.
const QString Mapa = QStringLiteral("MAPA");

TGrfAppLevelRec Level(const char* Section, uint16_t Number, const char* Name, bool Sync)
{
    TGrfAppLevelRec rec;
    rec.Section = u(Section);
    rec.Number = Number;
    rec.Name = u(Name);
    rec.LevelSync = Sync;
    return rec;
}

class LevelUpdate : public GrfAppStoreWorld
{
protected:
    void SetUp() override
    {
        GrfAppStoreWorld::SetUp();
        // The order matters to the tests: the section dialog lists ZAKL as row 0 and DOPR as row
        // 1, and AnswerSections picks rows by these indexes.
        AppIntf->RegisterLevelSections(
            {{u("ZAKL"), u("Základní"), QString()}, {u("DOPR"), u("Doprava"), QString()}});
        // Levels 10 and 20 are synchronised, 30 is not, so 30 should never turn up in a stored
        // table.
        AppIntf->RegisterLevels({Level("ZAKL", 10, "Stavby\\Budovy", true), Level("DOPR", 20, "Silnice", true),
                                 Level("ZAKL", 30, "Ploty", false)});
        // Opening creates the graphic file in the database; the returned pointer is dropped at
        // once, since only the file's existence is needed.
        ASSERT_TRUE(GrfFile(Mapa));
        // TFiles reports index 0 as active whenever its list is not empty, so this entry becomes
        // the active file.
        Files->List.append({Mapa, QString()});
        LayerGrfToolBarHooks().ActiveLevelUpdateData = [this] { ++LevelToolBar; };
    }
    void TearDown() override
    {
        // Both hooks are global and their lambdas capture this fixture, so they must be cleared
        // before it is destroyed or a later test would call into a dead object.
        TInputEditDlg::OnShownForTest = nullptr;
        LayerGrfToolBarHooks() = TLayerGrfToolBarHooks();
        GrfAppStoreWorld::TearDown();
    }
    // A stored level table of the file with these sections and levels.
    void PutLevels(const QStringList& Sections, const QList<std::pair<uint16_t, QString>>& Levels)
    {
        const auto levels = NewMapObject<TObjLevels>();
        // Stored() reads the record (Kind, 0, 0, 0) by default, so the table has to be written
        // under the same identifier.
        levels->SetIdt(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0));
        for (const QString& s : Sections)
            levels->SectionAdd(s);
        for (const auto& [number, name] : Levels)
            ASSERT_TRUE(levels->AddLevel(number, name));
        // Store detaches the archive while writing, so this starting state leaves no steps and the
        // tests count only those of the update.
        Store(Mapa, levels);
    }
    // The stored table as "sections | number name, ...".
    QString StoredLevels()
    {
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(Stored(Mapa, TObjLevels::Kind));
        if (!levels)
            return u("žádná tabulka");
        QStringList sections, names;
        for (int i = 0; i < levels->SectionCount(); ++i)
            sections << levels->GetSection(i);
        for (int i = 0; i < levels->LevelCount(); ++i)
            names << QString::number(levels->GetLevelRec(i).Number) + QLatin1Char(' ') + levels->GetLevelRec(i).Name;
        return sections.join(u(",")) + u(" | ") + names.join(u(", "));
    }
    // Answers the section dialog: records its caption, rows and boxes, ticks
    // the rows of Tick and confirms, or cancels.
    void AnswerSections(const QList<int>& Tick, bool Confirm)
    {
        // The lambda runs later, when the dialog is shown, so Tick and Confirm are captured by
        // value. It has to be installed before the update is called.
        TInputEditDlg::OnShownForTest = [this, Tick, Confirm](TInputEditDlg& d) {
            DialogCaption = d.windowTitle();
            for (QLabel* label : d.Panel1()->findChildren<QLabel*>())
                if (!label->text().trimmed().isEmpty())
                    DialogRows << label->text();
            for (int r = 0; r < d.RowCount(); ++r) {
                auto* box = qobject_cast<QCheckBox*>(d.RowControl(r));
                ASSERT_TRUE(box);
                // The state is recorded before it is overwritten, so Ticked holds what the dialog
                // offered and not what the test chose.
                Ticked << box->isChecked();
                box->setChecked(Tick.contains(r));
            }
            (Confirm ? d.OkBtn() : d.CancelBtn())->click();
        };
    }
    // Only messages of the question kind count here; Shown also holds the other kinds.
    QStringList Questions() const
    {
        QStringList out;
        for (const TShown& s : Shown)
            if (s.Kind == dtQST)
                out << s.Text;
        return out;
    }

    // Stays empty when the section dialog was never shown, which the tests use as proof that it
    // was skipped.
    QString DialogCaption;
    QStringList DialogRows;
    QList<bool> Ticked;
    // Counts the calls of the toolbar hook installed in SetUp.
    int LevelToolBar = 0;
};

TEST_F(LevelUpdate, ATableWithoutSectionsAsksForThemAllUnchecked)
{
    AnswerSections({1}, true);
    AppIntf->UpdateFileLevels();
    EXPECT_EQ(Questions(), QStringList{u("Aktualizovat vrstvy v souboru MAPA?")});
    EXPECT_EQ(DialogCaption, u("Vyberte oddíly vrstev"));
    EXPECT_TRUE(DialogRows.contains(u("Základní")) && DialogRows.contains(u("Doprava")))
        << DialogRows.join(u("; ")).toStdString();
    EXPECT_EQ(Ticked, (QList<bool>{false, false}));
    // Only the section ticked: its synchronised level comes in.
    EXPECT_EQ(StoredLevels(), u("DOPR | 20 Silnice"));
    const QList<TStandInArchiveStep> begins = StepsOf(TStandInArchiveStep::skBegin);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins.first().Caption, u("Automatická aktualizace vrstev"));
    EXPECT_EQ(begins.first().DatabaseNames, QStringList{GrfDb});
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skObj).size(), 1);
    // Zero depth after one begin means that the archived change was closed again.
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(LevelToolBar, 1);
    EXPECT_TRUE(Asc->Asked.contains(GrfDb + u("/MAPA")));
}

TEST_F(LevelUpdate, CancellingTheSectionDialogWritesNothing)
{
    // Both rows are ticked before cancelling, so the test also shows that ticks without
    // confirmation have no effect.
    AnswerSections({0, 1}, false);
    AppIntf->UpdateFileLevels();
    EXPECT_EQ(DialogCaption, u("Vyberte oddíly vrstev"));
    EXPECT_EQ(StoredLevels(), u("žádná tabulka"));
    EXPECT_TRUE(Archive->Steps().isEmpty());
    EXPECT_EQ(LevelToolBar, 0);
}

TEST_F(LevelUpdate, SynchronisedLevelsAreAddedRenamedAndRemovedByTheFilesSections)
{
    PutLevels({u("ZAKL")}, {{10, u("Stará jména\\Budovy")}, {20, u("Silnice")}, {99, u("Cizí")}});
    // Installed only as a detector: if the dialog did open, its caption would be recorded and the
    // check below would fail.
    AnswerSections({}, true);
    AppIntf->UpdateFileLevels();
    EXPECT_EQ(Questions().size(), 1);
    // A table with sections is not asked for them.
    EXPECT_TRUE(DialogCaption.isEmpty());
    // 10 renamed, 20 out (its section is not in the file), 30 is not
    // synchronised and 99 not the application's: both left alone.
    EXPECT_EQ(StoredLevels(), u("ZAKL | 10 Stavby\\Budovy, 99 Cizí"));
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Archive->Depth(), 0);

    // In line now: not even asked.
    Shown.clear();
    AppIntf->UpdateFileLevels();
    EXPECT_TRUE(Questions().isEmpty());
    // The steps accumulate over both calls, so a count still at one means that the second call
    // began no change.
    EXPECT_EQ(StepsOf(TStandInArchiveStep::skBegin).size(), 1);
}

TEST_F(LevelUpdate, AMissingLevelOfAFileSectionIsAdded)
{
    // Both sections are present but only level 10 is stored, so 20 must be added, while 30 stays
    // out although its section ZAKL is there.
    PutLevels({u("ZAKL"), u("DOPR")}, {{10, u("Stavby\\Budovy")}});
    AppIntf->UpdateFileLevels();
    EXPECT_EQ(StoredLevels(), u("ZAKL,DOPR | 10 Stavby\\Budovy, 20 Silnice"));
}

struct TQuietCase
{
    // Becomes the suffix of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char* Name;
    bool Decline;
    bool Kept;
    bool NoLevels;
    // Whether the question is expected: only declining gets that far, the other cases end before
    // it.
    bool Asked;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TQuietCase.
void PrintTo(const TQuietCase& c, std::ostream* os) { *os << c.Name; }

class LevelUpdateQuiet : public LevelUpdate, public testing::WithParamInterface<TQuietCase>
{
};

TEST_P(LevelUpdateQuiet, WritesNothing)
{
    const TQuietCase& c = GetParam();
    // The name differs from the registered "Stavby\Budovy", so an update would have work to do and
    // an unchanged table really shows that it held back.
    PutLevels({u("ZAKL")}, {{10, u("Jinak")}});
    Answer = !c.Decline;
    // Makes SyncTableAccess of the client return false for this table.
    if (c.Kept)
        Asc->Kept << Mapa;
    if (c.NoLevels) {
        // A fresh interface has no sections or levels registered; the layer must get it too, or it
        // would keep the one filled in SetUp.
        AppIntf = std::make_shared<TGrfAppInterface>();
        Layers->Grf->SetApp(AppIntf);
    }
    AppIntf->UpdateFileLevels();
    EXPECT_EQ(StoredLevels(), u("ZAKL | 10 Jinak"));
    EXPECT_EQ(Questions().size(), c.Asked ? 1 : 0);
    EXPECT_TRUE(Archive->Steps().isEmpty());
    // Compared with the count of questions above, this also rules out messages of another kind,
    // such as the text returned for a kept table.
    EXPECT_EQ(Shown.size(), c.Asked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelUpdateQuiet,
                         testing::Values(TQuietCase{"Declined", true, false, false, true},
                                         TQuietCase{"KeptBySynchronisation", false, true, false, false},
                                         TQuietCase{"NoRegisteredLevels", false, false, true, false}),
                         [](const testing::TestParamInfo<TQuietCase>& i) { return std::string(i.param.Name); });

TEST_F(LevelUpdate, WithoutAnActiveFileNothingHappens)
{
    // With an empty list the active index is -1. The update must stop before asking the client for
    // access to a table, hence the check of Asked.
    Files->List.clear();
    AppIntf->UpdateFileLevels();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Asc->Asked.isEmpty());
}

TEST_F(LevelUpdate, TheChangeOfTheActiveFileRunsTheUpdate)
{
    PutLevels({u("ZAKL")}, {{10, u("Jinak")}});
    // The update is reached here through the notification instead of a direct call; the question
    // gets the default answer, yes, so level 10 is renamed.
    AppIntf->AfterActiveFileChange();
    EXPECT_EQ(StoredLevels(), u("ZAKL | 10 Stavby\\Budovy"));
}

} // namespace

} // namespace grfappinterfacelevelupdatetest
