// The browsers of the archive over archive tables filled by the real archive
// manager on a store of the embedded engine, shown offscreen without
// blocking; the questions are answered through the message seam.
#include "kernel/server/gui/ArchiveBrowsers.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/ArchiveMgr.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/StoreFile.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace archivebrowserstest {

using karbo::test::StoreFileRows;

const QString Ses = QStringLiteral("applic");
const QString Db = QStringLiteral("Aplikace");
const QString Tbl = QStringLiteral("Nehody");

const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    });
    return f;
}
const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}

class TRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
};

class TAsc : public karbo::test::TAscDouble
{
public:
    TAsc()
    {
        AppName = QStringLiteral("Karbolinex");
        AppOwner = 3;
        Time = 46000.5;
    }
    bool SyncArchiveUpdate(const QString&, uint32_t, QString& Error) override
    {
        Error.clear();
        return true;
    }
    bool SyncTableAccess(const QString&, const QString& TableName, bool, QString& Msg) override
    {
        Msg.clear();
        return !Refused.contains(TableName);
    }
    QStringList Refused;
};

class ArchiveBrowsers : public testing::Test
{
public:
    void SetUp() override
    {
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, Ses, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Ses);
        ASSERT_TRUE(Ida->SessionOpen(Ses)->DatabaseCreate(Db, {Dir.path()}));
        ASSERT_TRUE(Ida->TableCreate(Ses, Db, Tbl, QString(), Fields(), Indices(), TidaTableInfo(), false, QString()));
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        SysAdmin->UserNames = {{5, QStringLiteral("Novák")}};
        SysAdmin->UserRights = Rights;
        Rights->Granted = {QStringLiteral("Tools\\DbArchive\\Restore")};
        Map->SetSysAdmin(SysAdmin);
        Map->SetArchive(Archive);
        Archive->Activate();
        Table = Ida->TableOpen(Ses, Db, Tbl, QString());
        ASSERT_TRUE(Table);
        // Three actions: 1 creates record 1, 2 renames it and creates
        // record 2, 3 renames record 2.
        Operation(QStringLiteral("založení"), [&] { Put(1, QStringLiteral("Praha")); });
        Operation(QStringLiteral("úprava"), [&] {
            Put(1, QStringLiteral("Brno"));
            Put(2, QStringLiteral("Olomouc"));
        });
        Operation(QStringLiteral("oprava"), [&] { Put(2, QStringLiteral("Opava")); });
    }
    void TearDown() override
    {
        Table.reset();
        Archive->Deactivate();
        Map.reset();
        Ida->SessionOpen(Ses)->DatabaseDelete(Db);
    }
    void Operation(const QString& Caption, const std::function<void()>& Writes)
    {
        TArchiveMemoryBlock block(Caption, {Db});
        Writes();
    }
    void Put(int32_t Id, const QString& Name)
    {
        TidaRecordBuffer old(Table);
        TidaRecordBuffer rec(Table);
        Table->ActivatePrimaryIndex();
        old.Set(QStringLiteral("Id"), Id);
        const bool exists = Table->RecordFind(old.Data(), true, 1);
        rec.Set(QStringLiteral("Id"), Id);
        rec.Set(QStringLiteral("Name"), Name);
        ASSERT_TRUE(exists ? Table->RecordModify(rec.Data(), true) : Table->RecordAdd(rec.Data()));
        Archive->MemoryDb(Table, TGrfIdt(), exists ? old.Data() : nullptr, rec.Data());
    }
    QStringList Records() const
    {
        return StoreFileRows(Dir.path(), QStringLiteral("SELECT \"Id\", \"Name\" FROM \"Nehody\" ORDER BY \"Id\""));
    }
    // Focuses the grid's row Index.
    static void Focus(TBrowserDlg& Form, int Index)
    {
        const auto& rows = Form.IdaBrowser->RootNode()->Children;
        ASSERT_GT(int(rows.size()), Index);
        Form.IdaBrowser->SetFocusedNode(rows[size_t(Index)].get());
        Form.UpdateControls();
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TAsc> Asc = std::make_shared<TAsc>();
    std::shared_ptr<karbo::test::TSysAdminDouble> SysAdmin = std::make_shared<karbo::test::TSysAdminDouble>(5);
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<TArchiveMgr> Archive = std::make_shared<TArchiveMgr>();
    IidaTablePtr Table;
    QStringList Asked;
    TMessagePresenterScope Messages{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                           bool, bool, bool&) {
        Asked << Msg;
        return Kind == dtQST ? Answer : true;
    }};
    bool Answer = true;
};

TEST_F(ArchiveBrowsers, RecordBrowserOfOneActionShowsOnlyItsChangesUnderItsOwnName)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QStringLiteral("úprava (2)"), QString(), 2));
    form.Browse(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archiv změn - úprava (2)"));
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 2);
    EXPECT_TRUE(form.CfgSection().contains(QStringLiteral("ArchiveAct"))) << form.CfgSection().toStdString();
    form.Hide();
    const TWizardFields base = TArchiveDbFile::Wizards();
    const TWizardFields one = TArchiveDbDlg::WizardsFor(17);
    ASSERT_EQ(one.size(), base.size());
    for (qsizetype i = 0; i < one.size(); ++i)
        if (one[i].Name == QStringLiteral("GroupId") || one[i].Name.startsWith(QStringLiteral("Act_")))
            EXPECT_EQ(one[i].Visible, wvNever) << one[i].Name.toStdString();
        else
            EXPECT_EQ(one[i].Visible, base[i].Visible) << one[i].Name.toStdString();
    // All the changes: every column may be shown, under the base name.
    TArchiveDbDlg all;
    ASSERT_TRUE(all.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 0));
    all.Browse(false);
    EXPECT_EQ(all.IdaBrowser->RecordCount(), 4);
    EXPECT_FALSE(all.CfgSection().contains(QStringLiteral("ArchiveAct")));
    all.Hide();
}

TEST_F(ArchiveBrowsers, UndoNeedsTheRestoreRightAndTheServersConsent)
{
    for (const bool granted : {false, true}) {
        Rights->Granted = granted ? QStringList{QStringLiteral("Tools\\DbArchive\\Restore")} : QStringList();
        TArchiveActDlg form;
        ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
        form.Browse(false);
        Focus(form, 0);
        EXPECT_EQ(form.UndoBtn->isEnabled(), granted);
        EXPECT_EQ(form.RedoBtn->isEnabled(), granted);
        EXPECT_TRUE(form.DbBtn->isEnabled());
        form.Hide();
    }
    Asc->Refused = {Tbl};
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 3));
    form.Browse(false);
    Focus(form, 0);
    EXPECT_FALSE(form.UndoBtn->isEnabled()) << "the server refuses changes of the table";
    form.Hide();
}

TEST_F(ArchiveBrowsers, ActionBrowserUndoesAndRedoesTheNewestActionAfterTheQuestion)
{
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString()));
    form.Browse(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archiv akcí"));
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 3);
    Focus(form, 0);
    Answer = false;
    form.UndoBtn->trigger();
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Opava")})) << "answered No";
    Answer = true;
    form.UndoBtn->trigger();
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Olomouc")}));
    EXPECT_EQ(Asked.first(), QStringLiteral("Vrátit původní stav podle archivního záznamu č. 3 <br>oprava?"));
    // The replay is an action of its own, now the newest row.
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 4);
    EXPECT_EQ(Archive->Steps().last().Caption, QStringLiteral("vrátit původní stav podle akce archivu"));
    Focus(form, 1);
    Asked.clear();
    form.RedoBtn->trigger();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Provést znovu podle archivního záznamu č. 3 <br>oprava?")});
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Brno"), QStringLiteral("2|Opava")}));
    form.Hide();
}

TEST_F(ArchiveBrowsers, RecordBrowserUndoesOneChangeOfAnAction)
{
    TArchiveDbDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QString(), 2));
    form.Browse(false);
    Focus(form, 0);
    form.UndoBtn->trigger();
    EXPECT_EQ(Asked, QStringList{QStringLiteral("Vrátit původní stav podle archivního záznamu č. 2 / 1?")});
    EXPECT_EQ(Records(), (QStringList{QStringLiteral("1|Praha"), QStringLiteral("2|Opava")}));
    form.Hide();
}

TEST_F(ArchiveBrowsers, ActionBrowserOpensTheChangesOfTheSelectedAction)
{
    QStringList opened;
    TArchiveActDlg::OpenRecords = [&](const QString& Database, const QString& Base, const QString& Caption,
                                      int32_t Group) {
        opened << Database + u'|' + Base + u'|' + Caption + u'|' + QString::number(Group);
        return false;
    };
    TArchiveActDlg form;
    ASSERT_TRUE(form.Prepare(Db, QStringLiteral("Archive"), QString(), QStringLiteral("GroupId in (1,2)")));
    form.Browse(false);
    EXPECT_EQ(form.IdaBrowser->RecordCount(), 2) << "the master filter";
    Focus(form, 0);
    form.DbBtn->trigger();
    TArchiveActDlg::OpenRecords = nullptr;
    EXPECT_EQ(opened, QStringList{QStringLiteral("Aplikace|Archive|úprava (2)|2")});
    form.Hide();
}

// ---------------------------------------------------------------- the field tree

// The tree as "name text image" lines, children indented.
void Lines(QTreeWidgetItem* Item, int Depth, QStringList& Out)
{
    for (int i = 0; i < Item->childCount(); ++i) {
        QTreeWidgetItem* c = Item->child(i);
        Out << QString(Depth * 2, u' ') + c->text(0) + u' ' + c->text(1) + u' ' +
                   QString::number(c->data(0, Qt::UserRole).toInt());
        Lines(c, Depth + 1, Out);
    }
}

struct TTreeCase
{
    const char* Name;
    const char* Old;
    const char* New;
    bool Captions;
    QStringList Lines;
};
void PrintTo(const TTreeCase& C, std::ostream* Os) { *Os << C.Name; }

class FieldTree : public testing::TestWithParam<TTreeCase>
{
};

TEST_P(FieldTree, ComparesTheNewImageWithTheOld)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    // The images as the archive keeps them: the UTF-8 document one byte
    // per character.
    TArchiveDbDlg::FillTree(root, AnsiDecode(QByteArray(GetParam().Old)), AnsiDecode(QByteArray(GetParam().New)),
                            GetParam().Captions);
    QStringList lines;
    Lines(root, 0, lines);
    EXPECT_EQ(lines, GetParam().Lines);
}

const QString Long = QString(170, u'x');

INSTANTIATE_TEST_SUITE_P(
    Archive, FieldTree,
    testing::Values(
        TTreeCase{"ChangedValueWithTheOldInCaptionsMode",
                  R"(<record version="3.2"><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Chodec">2</Druh></record>)",
                  R"(<record version="3.2"><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Auto">5</Druh></record>)",
                  true,
                  {"Verze = 3.2 0", "Číslo = 1 0", "Druh = Auto (Chodec) 133"}},
        TTreeCase{"ChangedValueWithTheOldInValuesMode",
                  R"(<record><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Chodec">2</Druh></record>)",
                  R"(<record><Id caption="Číslo">1</Id><Druh caption="Druh" desc="Auto">5</Druh></record>)",
                  false,
                  {"Id = 1 0", "Druh = 5 (2) 133"}},
        TTreeCase{"NewElementAndItsParentMarked",
                  R"(<o><a><b>1</b></a></o>)",
                  R"(<o><a><b>1</b><b>2</b></a></o>)",
                  false,
                  {"a  133", "  b = 1 0", "  b = 2 132"}},
        TTreeCase{"OnlyTheOldImageUncompared",
                  R"(<record><Id>4</Id></record>)",
                  "",
                  false,
                  {"Id = 4 0"}}));

TEST(FieldTreeText, LongTextsAreCut)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    TArchiveDbDlg::FillTree(root, QString(), QStringLiteral("<record><T>") + Long + QStringLiteral("</T></record>"),
                            false);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(1), QStringLiteral("= ") + QString(155, u'x') + QStringLiteral("..."));
}

} // namespace archivebrowserstest
