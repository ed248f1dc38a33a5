// Reports over the primary records of the selected objects, over a real
// graphic file with its selection set and a real primary table of a store of
// the embedded engine; the templates come from a template manager double and
// the report output is a double that reads the records it was given.
#include "LayerGrfFixture.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/LayerGrfReports.h"

#include <QAction>
#include <QMenu>

#include <map>
#include <ostream>
#include <tuple>

namespace layergrfreportstest {

using namespace grftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The same set is passed to GetDatabaseRec, to TDbFile::Open and to IdaRecordSize, so the
// description the layer gets and the table really opened agree on columns and record length. It is
// built on the first call and then shared by reference.
const TidaFields& AttrFields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Nazev", "", idaUniString, 40, fmData, "")});
    return fields;
}
const TidaIndices& AttrIndices()
{
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "", true, true, false, false)});
    return indices;
}

// The templates of the manager, kept in memory as the manager lists them:
// private and common replace the list, factory ones are appended.
class TTemplates : public ITemplateMgr
{
public:
    // Keyed by mode, group and access number. The methods look entries up with operator[], so
    // asking about a group that no test filled adds an empty list and reads as no templates.
    std::map<std::tuple<int, QString, int>, QStringList> Names;
    // Names that stay in the lists while Read fails for them. The name alone decides, whatever the
    // group or access.
    QSet<QString> Unreadable;

    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    bool HasRight(TTemplateMode, TTemplateAccess) override { return true; }
    bool HasRight(TTemplateMode) override { return true; }
    bool Exists(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, const QString& Name) override
    {
        return Names[{Mode, Group, Access}].contains(Name);
    }
    bool Read(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, const QString& Name,
              QString& Data) override
    {
        if (!Exists(Mode, Group, Access, Name) || Unreadable.contains(Name))
            return false;
        // The text is made from the arguments, so a test can tell which template was read: group
        // Db_Atr, name Soupis and access 0 give "šablona Db_Atr/Soupis/0".
        Data = QStringLiteral("šablona %1/%2/%3").arg(Group, Name).arg(int(Access));
        return true;
    }
    bool Read(TTemplateMode Mode, const QString& Group, TTemplateCfg& Template) override
    {
        // Cleared first because the other overload leaves Data alone when it fails; a failed read
        // must not keep the text of an earlier template.
        Template.Data.clear();
        return Read(Mode, Group, Template.Access, Template.Name, Template.Data);
    }
    bool Write(TTemplateMode, const QString&, TTemplateAccess, const QString&, const QString&, bool) override
    {
        return false;
    }
    bool Delete(TTemplateMode, const QString&, TTemplateAccess, const QString&) override { return false; }
    void ListNames(TTemplateMode Mode, const QString& Group, TTemplateAccess Access, QStringList& List) override
    {
        // A request for factory names adds to what the caller's list already holds: a list with A
        // and factory name F becomes A, F. The other accesses drop A, so the order in which a
        // caller reuses one list matters.
        if (Access != tacFactory)
            List.clear();
        List += Names[{Mode, Group, Access}];
    }
    int Count(TTemplateMode Mode, const QString& Group, TTemplateAccess Access) override
    {
        return int(Names[{Mode, Group, Access}].size());
    }
    QString Default(TTemplateMode, const QString&) override { return {}; }
    QString DefaultFactory(TTemplateMode, const QString&) override { return {}; }
    void RegisterTemplate(TTemplateMode, const QString&, const QString&, const QString&, bool) override {}
};

class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ITemplateMgr> Templates;
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
};

// The application with one primary database, of level 1, in the table
// PrimaryTable of the work database.
class TReportApp : public TGrfAppInterface
{
public:
    // Stays empty until a test sets it. Set it before the first call of Records or ReportPopup
    // that needs the database, since the name is read at each opening.
    QString PrimaryTable;
    // Raised before the attempt to open, so failed openings count too, as do the calls the tests
    // make themselves through Records.
    int Opened = 0;

    // The -1 is how the layer learns that a level has no primary database; level 12 in the levels
    // of the file relies on it.
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level == 1 ? 0 : -1; }
    // The index is not looked at, because GetPrimaryDatabaseIndex hands out only 0. The suffix
    // _Atr is what ends up in the template group Db_Atr that the tests fill.
    TGrfAppDatabaseRec GetDatabaseRec(int) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = 1;
        rec.SuffixName = u("_Atr");
        rec.Version = TVersion::Make(1, 0);
        rec.FieldDef = AttrFields();
        rec.IndexDef = AttrIndices();
        rec.RecordSize = IdaRecordSize(AttrFields());
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t, bool CanCreate, bool) override
    {
        // A new file object is opened at each call and the level is ignored. The version, fields
        // and record size repeat those of GetDatabaseRec and must change together with them. A
        // failed opening is recorded as a test failure here and still returns null, so callers
        // check the pointer.
        ++Opened;
        TIdaError error;
        IDbFilePtr file = TDbFile::Open(Db, Tbl, PrimaryTable, QString(), AttrFields(), AttrIndices(),
                                        TWizardFields(), TVersion::Make(1, 0), IdaRecordSize(AttrFields()), CanCreate,
                                        error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
};

// What the report output was given, the records read at once.
struct TReported
{
    // The Nazev values copied out of the table, so the test can check them after the output call
    // has returned and needs no table then.
    QStringList Names;
    TTemplateCfg Template;
    QString Caption;
    QString BrowserName;
};

} // namespace

class LayerGrfReports : public LayerGrfFixture
{
public:
    // The levels are written in a block of their own, so the file pointer is released before the
    // layer is activated. The application and the template manager are in place before a test
    // opens the menu. The output handler captures this fixture, so it must be taken out again
    // before the fixture goes.
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        Attach(Tbl, 5);
        {
            IGrfFilePtr file = OpenFile(Tbl);
            auto levels = NewMapObject<TObjLevels>();
            levels->SetLayerType(ltGrf);
            levels->SectionAdd(u("Silnice"));
            // The part after the backslash is the caption a report on level 1 must carry, "Osy
            // silnic". Level 12 is named here too but has no database in TReportApp, which the
            // refusal test needs.
            levels->AddLevel(1, u("Silnice\\Osy silnic"));
            levels->AddLevel(12, u("Silnice\\Bez záznamů"));
            ASSERT_TRUE(file->ObjectWrite(levels, false));
        }
        Layer->Activate();
        App = std::make_shared<TReportApp>();
        Layer->SetApp(App);
        Templates = std::make_shared<TTemplates>();
        Tools = std::make_shared<TTools>();
        Tools->Templates = Templates;
        Map->SetDbTools(Tools);
        Previous = SetGrfReportOutput([this](const TGrfReportRequest& R) {
            TReported rep;
            rep.Template = R.Template;
            rep.Caption = R.Caption;
            rep.BrowserName = R.BrowserName;
            TidaRecordBuffer buffer(R.Table);
            // An empty table makes First return false, so the loop body never runs and the report
            // is still noted, with no names. A record that cannot be read is left out.
            for (bool more = R.Table->First(); more; more = R.Table->Next())
                if (R.Table->RecordRead(buffer.Data(), false))
                    rep.Names << buffer.Get(u("Nazev")).toString();
            Reported << rep;
        });
    }
    void TearDown() override
    {
        // The handler set before SetUp comes back first, since ours points into this object; the
        // tools are detached before the base fixture takes its own parts down.
        SetGrfReportOutput(Previous);
        Map->SetDbTools(nullptr);
        LayerGrfFixture::TearDown();
    }
    // The primary records of the objects of level 1 with these numbers.
    void Records(const QList<int32_t>& Numbers)
    {
        // Creation is allowed here, so the first call makes the table. The call also raises
        // App->Opened.
        const std::shared_ptr<IDbFile> file = App->PrimaryActiveDatabase(1, true, false);
        ASSERT_TRUE(file);
        const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        ASSERT_TRUE(table);
        for (int32_t n : Numbers) {
            TidaRecordBuffer rec(table);
            // Kind, Level, Specif and Number together have to equal the identifier that P(n) gives
            // a selected object; otherwise the record is not matched with the selection and the
            // report stays without it.
            rec.Set(u("Kind"), 1);
            rec.Set(u("Level"), 1);
            rec.Set(u("Specif"), 0);
            rec.Set(u("Number"), n);
            rec.Set(u("Nazev"), u("úsek %1").arg(n));
            ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
        }
    }
    void Select(const TGrfIdts& Idts) { Layer->SelectFile()->Make(Idts); }
    // Turns each action into "text tag image" so a whole menu compares as one list, for instance
    // "Přehled 1 127". Separators become "-". A missing image shows as -1, which keeps it apart
    // from image 0, while a missing tag reads as 0, the same as private access.
    static QStringList Items(QMenu& Menu)
    {
        QStringList out;
        for (QAction* a : Menu.actions())
            out << (a->isSeparator() ? u("-")
                                     : QStringLiteral("%1 %2 %3")
                                           .arg(a->text())
                                           .arg(a->property("Tag").toInt())
                                           .arg(a->property("ImageIndex").isValid()
                                                    ? a->property("ImageIndex").toInt()
                                                    : -1));
        return out;
    }

    std::shared_ptr<TReportApp> App;
    std::shared_ptr<TTemplates> Templates;
    std::shared_ptr<TTools> Tools;
    QList<TReported> Reported;
    // What SetGrfReportOutput returned in SetUp; TearDown gives it back so later tests do not call
    // into a destroyed fixture.
    TGrfReportOutput Previous;
};

// Expected order is factory, common, private, with a separator after each block. The tags 2, 1 and
// 0 are the access numbers. Přehled exists as common and as private and must appear twice, the old
// entry must be gone, and Cizí must not appear because it belongs to another group.
TEST_F(LayerGrfReports, TheMenuListsTheTemplatesPerAccessWithTheirImages)
{
    const QString group = u("Db_Atr");
    Templates->Names[{tmFastReport, group, tacFactory}] = {u("Tovární")};
    Templates->Names[{tmFastReport, group, tacCommon}] = {u("Přehled"), u("Souhrn")};
    Templates->Names[{tmFastReport, group, tacPrivate}] = {u("Přehled")};
    Templates->Names[{tmFastReport, u("Db_Jina"), tacPrivate}] = {u("Cizí")};
    Select({P(1)});
    QMenu menu;
    menu.addAction(u("staré"));
    Layer->ReportPopup(&menu);
    EXPECT_EQ(Items(menu), (QStringList{u("Tovární 2 -1"), u("-"), u("Přehled 1 127"), u("Souhrn 1 127"), u("-"),
                                        u("Přehled 0 126"), u("-")}));
}

// The separators do not depend on the blocks having entries. The table test below counts on this
// when it takes its item by position.
TEST_F(LayerGrfReports, WithoutTemplatesTheMenuHoldsThreeSeparators)
{
    Select({P(1)});
    QMenu menu;
    menu.addAction(u("staré"));
    Layer->ReportPopup(&menu);
    EXPECT_EQ(Items(menu), (QStringList{u("-"), u("-"), u("-")}));
}

// The refusal has to come before the menu is cleared: the error is shown and the old entry is
// still there with tag 0 and no image.
TEST_F(LayerGrfReports, ALevelWithoutPrimaryDatabaseLeavesTheMenuAsItWas)
{
    {
        IGrfFilePtr file = OpenFile(Tbl);
        ASSERT_TRUE(file->ObjectInsert(Point(12, 0, 9), false));
    }
    Select({P(9, 12)});
    QMenu menu;
    menu.addAction(u("staré"));
    Layer->ReportPopup(&menu);
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Vrstva 12 neobsahuje primární databázi")});
    EXPECT_EQ(Items(menu), QStringList{u("staré 0 -1")});
}

TEST_F(LayerGrfReports, ATemplateThatCannotBeReadEndsTheReport)
{
    Templates->Names[{tmFastReport, u("Db_Atr"), tacCommon}] = {u("X")};
    // X is still listed as a common template, so Exists says yes and only the reading fails.
    Templates->Unreadable = {u("X")};
    Select({P(1)});
    Layer->Report(tacCommon, u("X"));
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Chyba při čtení záznamu šablony X")});
    EXPECT_TRUE(Reported.isEmpty());
    // No opening at all means the template is read before the primary database is touched.
    EXPECT_EQ(App->Opened, 0);
}

struct TTableCase
{
    const char* Name;
    const char* Table;
};
void PrintTo(const TTableCase& c, std::ostream* os) { *os << c.Name; }

class LayerGrfReportTable : public LayerGrfReports, public testing::WithParamInterface<TTableCase>
{
};

// The second name holds spaces and apostrophes, characters that break a table name put unquoted
// into query text. The report has to work with both names alike.
const TTableCase TableCases[] = {
    {"Plain", "Objekty_Atr"},
    {"SpacesAndApostrophe", "Objekty 'A' _Atr"},
};
// The suffix comes from Name because googletest accepts only letters, digits and underscores
// there, which the second table name would violate.
INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfReportTable, testing::ValuesIn(TableCases),
                         [](const testing::TestParamInfo<TTableCase>& Info) { return std::string(Info.param.Name); });

TEST_P(LayerGrfReportTable, OnlySelectedObjectsWithARecordReachTheReport)
{
    App->PrimaryTable = u(GetParam().Table);
    // Records exist for 1, 3 and 5 while 1, 2 and 3 are selected. Object 2 has no record and
    // record 5 has no selected object, so only 1 and 3 may reach the report.
    Records({1, 3, 5});
    Templates->Names[{tmFastReport, u("Db_Atr"), tacPrivate}] = {u("Soupis")};
    Select({P(1), P(2), P(3)});
    QMenu menu;
    Layer->ReportPopup(&menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    // With no factory and no common templates, positions 0 and 1 are the separators of those empty
    // blocks and the private template is at 2.
    QAction* item = menu.actions().at(2);
    ASSERT_EQ(item->text(), u("Soupis"));
    item->trigger();

    EXPECT_TRUE(ShownOf(dtERR).isEmpty()) << ShownOf(dtERR).join(u"; ").toStdString();
    ASSERT_EQ(Reported.size(), 1);
    const TReported& r = Reported.first();
    QStringList names = r.Names;
    // Sorted because the test makes no demand on the order in which the records arrive.
    names.sort();
    EXPECT_EQ(names, (QStringList{u("úsek 1"), u("úsek 3")}));
    EXPECT_EQ(r.Template, (TTemplateCfg{tacPrivate, u("Soupis"), u("šablona Db_Atr/Soupis/0")}));
    EXPECT_EQ(r.Caption, u("Osy silnic"));
    EXPECT_EQ(r.BrowserName, u("Db_Atr"));
    // Nothing was added to the primary table.
    const std::shared_ptr<IDbFile> primary = App->PrimaryActiveDatabase(1, false, false);
    ASSERT_TRUE(primary);
    // Still the three records added above. The table is opened without permission to create it, so
    // the count comes from the existing one.
    EXPECT_EQ(primary->GetDataSource()->GetRecordCount(), 3);
}

} // namespace layergrfreportstest
