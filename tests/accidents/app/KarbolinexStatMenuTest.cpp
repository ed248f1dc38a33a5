// The statistics submenu of the Zefu variant in the real main menu: its
// items, each kind's templates as the real template tables list them when
// the submenu opens, the locality that filters the statistic handed to the
// report service (a recording one), the failures, and the two settings.
#include "KarbolinexActionsWorld.h"

#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/RecordingReport.h"

#include <QMenu>

namespace karbolinexstatmenutest {

using namespace karbolinexactions_world;

namespace {

// The accident interface whose statistics are a real table of the store
// (the basic statistic's columns) and whose clearing is counted.
class TStatApp : public TRecordingApp
{
public:
    // Whatever Kind is, the same table StatDouble with the basic statistic's fields is opened;
    // ooCanCreate lets the first request create it. Kind is merely recorded.
    bool Statistika(int Kind, IidaDataSourcePtr& Result) override
    {
        // Recorded before the table is opened, so an empty list proves that the statistic was not
        // even asked for.
        Kinds << Kind;
        const IidaManagerPtr ida = Map->GetIda();
        Result = ida->TableOpen(ida->GetDefaultSession(), Db, QStringLiteral("StatDouble"), QString(),
                                StatFields(skZakladni), StatIndices(skZakladni),
                                TidaTableInfo::Make(ftAppDatabase, cStatVersion, StatRecordSize(skZakladni)),
                                IdaTableChecks({ooCanCreate}), {}, {});
        // Shares ownership with Result, so a test can still read the filter that was put on the
        // table after the run has ended.
        Table = std::dynamic_pointer_cast<IidaTable>(Result);
        return Result != nullptr;
    }
    void StatClear() override { ++Cleared; }
    QList<int> Kinds;
    IidaTablePtr Table;
    int Cleared = 0;
};

class KarbolinexStatMenu : public KarbolinexActionsWorld
{
protected:
    // Puts the recording interface and the zefu variable in place but does not call Start, so that
    // a test can still add templates, drop the manager or change the variables before the module
    // starts.
    void SetUp() override
    {
        KarbolinexActionsWorld::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a half-built world.
        if (HasFatalFailure())
            return;
        // The template manager over the store's template tables.
        Tools->Templates->Activate();
        Stat = std::make_shared<TStatApp>();
        Layers->Grf->SetApp(Stat);
        Vars({{u("zefu"), u("true")}});
    }

    // An empty Tag gives the submenu Statistika itself, a tag such as "Stat1" the item of that
    // kind in it.
    IMapMenuItemPtr StatItem(const QString& Tag = QString()) const
    {
        return Tag.isEmpty() ? Item({u("BrowsersMnu"), u("Statistika")}) : Item({u("BrowsersMnu"), u("Statistika"), Tag});
    }
    // The kind's submenu as it opens: each entry "caption|tag|image" or "-".
    QStringList Open(int Kind)
    {
        Menu->Build();
        const IMapMenuItemPtr item = StatItem(u("Stat") + QString::number(Kind));
        QMenu* menu = item && item->TBItem() ? item->TBItem()->menu() : nullptr;
        EXPECT_TRUE(menu);
        if (!menu)
            return {};
        // Emitting the signal by hand stands for the user opening the submenu; the entries are
        // read right afterwards.
        Q_EMIT menu->aboutToShow();
        Opened = menu;
        QStringList out;
        // An entry without an ImageIndex is written with -1, which keeps it apart from one whose
        // image is 0. The factory template of kind 1 thus reads "základní sestava|12|-1".
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? u("-")
                                     : QStringLiteral("%1|%2|%3")
                                           .arg(a->text())
                                           .arg(a->property("Tag").toInt())
                                           .arg(a->property("ImageIndex").isValid() ? a->property("ImageIndex").toInt()
                                                                                    : -1));
        return out;
    }
    // The entry of the opened submenu; a stand-in that does nothing (and
    // the test failed) when there is none.
    QAction* Entry(const QString& Caption)
    {
        // Searches the submenu of the last Open, so Open has to come first. The QPointer turns
        // null when that menu is destroyed; the list is then empty and the failure is reported.
        for (QAction* a : Opened ? Opened->actions() : QList<QAction*>())
            if (a->text() == Caption)
                return a;
        ADD_FAILURE() << "no entry " << Caption.toStdString();
        return &FNone;
    }
    // A member and not a local, so that the pointer Entry returns outlives the call and trigger()
    // on it works.
    QAction FNone;
    // The ASSERT leaves this helper alone, so the calling test goes on after a failed write. Kind
    // picks the group: 1 is stat-casova, 4 is stat-red.
    void PutTemplate(int Kind, TTemplateAccess Access, const QString& Name, const QString& Data)
    {
        ASSERT_TRUE(Tools->Templates->Write(tmFastReport, TKarbolinexActions::StatTemplateGroups[size_t(Kind)], Access,
                                            Name, Data, false));
    }

    std::shared_ptr<TStatApp> Stat;
    QPointer<QMenu> Opened;
};

TEST_F(KarbolinexStatMenu, TheSubmenuHoldsTheKindsTheLocalitiesAndTheClearing)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Children(StatItem(), 0), u("Stat0{} | Stat1{} | Stat2{} | Stat3{} | Stat4{} | - | {A_StatLokalita0} | "
                                         "{A_StatLokalita1} | {A_StatLokalita2} | - | {A_StatClear}"));
    QStringList captions;
    for (int k = 0; k < 5; ++k)
        captions << StatItem(u("Stat") + QString::number(k))->Action()->text();
    EXPECT_EQ(captions, (QStringList{u("základní"), u("časová"), u("účastník"), u("situace"), u("křižovatky, úseky")}));
    // The star marks the checked action: the first locality is in force until another one is
    // chosen.
    QStringList localities;
    for (QAction* a : Module->A_StatLokalita)
        localities << a->text() + (a->isChecked() ? u("*") : QString());
    EXPECT_EQ(localities, (QStringList{u("v obci*"), u("mimo obec"), u("pro celý okres")}));
    EXPECT_EQ(Module->A_StatClear->text(), u("vymazat zapamatované výsledky"));
    EXPECT_EQ(Module->A_StatClear->property("ImageIndex").toInt(), 39);
    for (QAction* a : {Module->A_StatKind[0], Module->A_StatLokalita[1], Module->A_StatClear})
        EXPECT_EQ(a->property("Category").toString(), u("Statistika"));

    // The localities are radio items.
    Module->A_StatLokalita[2]->trigger();
    EXPECT_EQ(Module->StatLokalita(), 2);
    EXPECT_TRUE(Module->A_StatLokalita[2]->isChecked());
    EXPECT_FALSE(Module->A_StatLokalita[0]->isChecked());

    Module->A_StatClear->trigger();
    EXPECT_EQ(Stat->Cleared, 1);
}

TEST_F(KarbolinexStatMenu, OutsideZefuThereIsNoStatisticsMenu)
{
    // Has to come before Start, because SetUp has already set zefu.
    Vars({});
    ASSERT_TRUE(Start());
    EXPECT_FALSE(StatItem());
    EXPECT_FALSE(Module->A_StatClear);
}

TEST_F(KarbolinexStatMenu, AKindListsItsFactoryCommonAndPrivateTemplates)
{
    Tools->Templates->RegisterTemplate(tmFastReport, u("stat-casova"), u("základní sestava"), u("STAT_CASOVA"), false);
    PutTemplate(1, tacCommon, u("Společná"), u("<report_file/>"));
    PutTemplate(1, tacPrivate, u("Moje A"), u("<report_file/>"));
    PutTemplate(1, tacPrivate, u("Moje B"), u("<report_file/>"));
    // Goes into the group of kind 0, so it must not turn up in the list of kind 1 below.
    PutTemplate(0, tacPrivate, u("Jiná skupina"), u("<report_file/>"));
    ASSERT_TRUE(Start());
    // The order is factory, common, private, with a separator after each of the three groups and
    // the entry for a new report last. The tag of that last entry is the kind, here 1.
    EXPECT_EQ(Open(1), (QStringList{u("základní sestava|12|-1"), u("-"), u("Společná|11|127"), u("-"),
                                    u("Moje A|10|126"), u("Moje B|10|126"), u("-"), u("nová sestava ...|1|132")}));
    // A kind without templates: three separators and the new report.
    EXPECT_EQ(Open(3), (QStringList{u("-"), u("-"), u("-"), u("nová sestava ...|3|132")}));

    // A designed template chosen last is offered for editing; a factory one is not.
    Open(1);
    Entry(u("Moje B"))->trigger();
    EXPECT_EQ(Module->StatTemplate(1).Name, u("Moje B"));
    // mid(7) skips one factory entry, one common, two private ones and three separators: 1 + 1 + 2
    // + 3 = 7. What is left are the entries for editing and for a new report.
    EXPECT_EQ(Open(1).mid(7), (QStringList{u("upravit sestavu Moje B ...|1|133"), u("nová sestava ...|1|132")}));
    Entry(u("základní sestava"))->trigger();
    EXPECT_EQ(Module->StatTemplate(1).Access, tacFactory);
    EXPECT_EQ(Open(1).mid(7), QStringList{u("nová sestava ...|1|132")});
    // The entries copy the font of the kind's item.
    EXPECT_EQ(Entry(u("nová sestava ..."))->font(), Opened->menuAction()->font());
}

TEST_F(KarbolinexStatMenu, WithoutATemplateManagerOnlyTheEditAndNewItemsShow)
{
    Tools->Templates.reset();
    ASSERT_TRUE(Start());
    // Without the manager the three separators are gone too. No template of kind 2 was chosen
    // before, so there is nothing to edit.
    EXPECT_EQ(Open(2), QStringList{u("nová sestava ...|2|132")});
}

TEST_F(KarbolinexStatMenu, ARunFiltersTheStatisticByTheLocalityAndHandsTheTemplateToThePreview)
{
    karbo::test::TRecordingReportScope report;
    PutTemplate(4, tacCommon, u("Síť"), u("<report_file version=\"4\"/>"));
    ASSERT_TRUE(Start());
    // The number of the locality becomes the filter and its caption the report's variable: 1 gives
    // "Lokalita=1" on the table and "mimo obec" for the report.
    Module->A_StatLokalita[1]->trigger();
    Open(4);
    Entry(u("Síť"))->trigger();
    ASSERT_EQ(report.Report->Runs.size(), 1);
    const karbo::test::TReportRun& run = report.Report->Runs[0];
    EXPECT_FALSE(run.Design);
    EXPECT_EQ(run.Group, u("stat-red"));
    EXPECT_EQ(run.Template, (TTemplateCfg{tacCommon, u("Síť"), u("<report_file version=\"4\"/>")}));
    EXPECT_EQ(run.Args.AppVariables, (TfrAppVariables{{u("Filtr"), u("Lokalita"), u("mimo obec")}}));
    EXPECT_EQ(Stat->Kinds, QList<int>{4});
    ASSERT_TRUE(Stat->Table);
    // It has to be the same object and not a second opening of the table, or the filter checked
    // next would not be the one the report sees.
    EXPECT_EQ(run.Args.DataSource, IidaDataSourcePtr(Stat->Table));
    EXPECT_EQ(Stat->Table->GetFilterList(), (TidaFilters{{u("Lokalita"), u("Lokalita=1")}}));
}

TEST_F(KarbolinexStatMenu, AnUnreadableTemplateIsReportedAndNothingIsShown)
{
    karbo::test::TRecordingReportScope report;
    PutTemplate(0, tacPrivate, u("Zmizelá"), u("<report_file/>"));
    ASSERT_TRUE(Start());
    Open(0);
    // Taken while the template still exists: the open submenu keeps its entry after the deletion,
    // as when a template disappears between opening the menu and choosing from it.
    QAction* entry = Entry(u("Zmizelá"));
    ASSERT_TRUE(Tools->Templates->Delete(tmFastReport, u("stat-zakladni"), tacPrivate, u("Zmizelá")));
    Shown.clear();
    entry->trigger();
    EXPECT_EQ(Shown, QStringList{u("Chyba při čtení záznamu šablony Zmizelá")});
    EXPECT_TRUE(report.Report->Runs.isEmpty());
    // The failed read ends the run before the statistic is asked for. The choice is kept all the
    // same, with its name and without data.
    EXPECT_TRUE(Stat->Kinds.isEmpty());
    EXPECT_EQ(Module->StatTemplate(0), (TTemplateCfg{tacPrivate, u("Zmizelá"), QString()}));
}

TEST_F(KarbolinexStatMenu, ANewReportStartsEmptyAndAnUnsavedDesignIsPreviewedAtOnce)
{
    karbo::test::TRecordingReportScope report;
    PutTemplate(2, tacPrivate, u("Moje"), u("<report_file/>"));
    ASSERT_TRUE(Start());
    Open(2);
    Entry(u("Moje"))->trigger();
    // Choosing Moje made a run of its own. With that dropped, the design is run 0 and its preview
    // run 1 below.
    report.Report->Runs.clear();
    report.Report->DesignAnswer = true;
    Open(2);
    Entry(u("nová sestava ..."))->trigger();
    ASSERT_EQ(report.Report->Runs.size(), 2);
    EXPECT_TRUE(report.Report->Runs[0].Design);
    EXPECT_EQ(report.Report->Runs[0].Template, (TTemplateCfg{tacPrivate, QString(), QString()}));
    EXPECT_EQ(report.Report->Runs[0].Group, u("stat-ucstnik"));
    EXPECT_FALSE(report.Report->Runs[1].Design);
    EXPECT_EQ(report.Report->Runs[1].Args.AppVariables, (TfrAppVariables{{u("Filtr"), u("Lokalita"), u("v obci")}}));

    // A design saved under a name is not previewed; a cancelled one neither.
    report.Report->Runs.clear();
    // A name in the answer means that the design was saved: one run is left, the design itself,
    // and the name becomes the choice of kind 2.
    report.Report->Designed = TTemplateCfg{tacPrivate, u("Uložená"), u("<report_file/>")};
    Open(2);
    Entry(u("nová sestava ..."))->trigger();
    EXPECT_EQ(report.Report->Runs.size(), 1);
    EXPECT_EQ(Module->StatTemplate(2).Name, u("Uložená"));
    report.Report->Runs.clear();
    report.Report->DesignAnswer = false;
    Open(2);
    // The entry bears the name that the previous design returned. DesignAnswer is now false, so no
    // preview follows the design.
    Entry(u("upravit sestavu Uložená ..."))->trigger();
    ASSERT_EQ(report.Report->Runs.size(), 1);
    EXPECT_TRUE(report.Report->Runs[0].Design);
}

TEST_F(KarbolinexStatMenu, WithoutTheReportServiceARunIsOneInformationLine)
{
    PutTemplate(0, tacCommon, u("Společná"), u("<report_file/>"));
    ASSERT_TRUE(Start());
    // SetFastReport returns the former service, which is put back below. A fatal assertion between
    // the two calls would return before that.
    const IFastReportPtr before = SetFastReport(nullptr);
    LogCapture log;
    Open(0);
    Entry(u("Společná"))->trigger();
    SetFastReport(before);
    EXPECT_EQ(log.Lines(mtInf).filter(u("sestavy nejsou v programu k dispozici")).size(), 1)
        << log.Lines(mtInf).join(u"\n").toStdString();
}

TEST_F(KarbolinexStatMenu, TheLocalityAndTheTemplatesRoundTripThroughTheConfiguration)
{
    // Kind 3 has a factory template on offer but is not chosen in this test; the check of the
    // default further down relies on that.
    Tools->Templates->RegisterTemplate(tmFastReport, u("stat-situace"), u("základní sestava"), u("STAT_SITUACE"), false);
    PutTemplate(0, tacPrivate, u("Moje"), u("<report_file a=\"1\"/>"));
    PutTemplate(4, tacCommon, u("Síť"), u("<report_file b=\"2\"/>"));
    ASSERT_TRUE(Start());
    Module->A_StatLokalita[2]->trigger();
    Open(0);
    Entry(u("Moje"))->trigger();
    Open(4);
    Entry(u("Síť"))->trigger();
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    Module->SaveConfiguration(saved, u("ActionModules\\Map\\TKarbolinexActions"));
    // 9 is no locality, so a value that was not saved cannot pass for the expected 2.
    EXPECT_EQ(saved->ReadByte(u("ActionModules\\Map\\TKarbolinexActions"), u("StatLokalita"), 9), 2);

    // Nothing was chosen in this second module, so the locality and the templates it answers with
    // must come from the storage.
    std::unique_ptr<TKarbolinexActions> other(TKarbolinexActions::CreateBatch(nullptr));
    other->LoadConfiguration(saved, u("ActionModules\\Map\\TKarbolinexActions"));
    EXPECT_EQ(other->StatLokalita(), 2);
    EXPECT_EQ(other->StatTemplate(0), (TTemplateCfg{tacPrivate, u("Moje"), u("<report_file a=\"1\"/>")}));
    EXPECT_EQ(other->StatTemplate(4), (TTemplateCfg{tacCommon, u("Síť"), u("<report_file b=\"2\"/>")}));
    // A kind never chosen has no template: its group's factory one is no default.
    EXPECT_EQ(other->StatTemplate(3), (TTemplateCfg{tacPrivate, QString(), QString()}));
    // A fresh configuration: the municipality.
    other->LoadConfiguration(TMapCfgStorage::Create(), u("X"));
    // Loading from an empty storage has to replace the 2 loaded before, not keep it.
    EXPECT_EQ(other->StatLokalita(), 0);
}

} // namespace

} // namespace karbolinexstatmenutest
