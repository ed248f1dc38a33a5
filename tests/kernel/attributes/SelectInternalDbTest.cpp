// The selection by the internal databases of levels on a real store: the
// graphic file ROADS with the database tables of levels 12 and 15 (both with
// "Rychlost", only 15 with "Nosnost") and a registered database of level 17
// whose table is missing, reached through the real graphic-file layer and
// its application. The merged captions, a built condition that skips the
// database without its field, the same condition typed by hand that asks
// both and lists the SQL error, a typed filter that would be a second
// statement, and the empty result whose Yes keeps the selection and stores
// the filter.
#include "SavedWorld.h"

#include "kernel/attributes/SelectInternalDb.h"
#include "support/ProgressLines.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace selectinternaldbtest {

using namespace savedworld;

namespace {

TidaField Field(const char* Name, TidaFieldType Type, const char* Caption)
{
    return TidaField::Make(Name, "", Type, 0, fmData, Caption);
}

TGrfAppDatabaseRec InternalDb(uint16_t Level, const QString& Suffix, const TidaFields& Extra)
{
    TGrfAppDatabaseRec r;
    r.LevelNumber = Level;
    r.SuffixName = Suffix;
    r.FieldDef = MakeIdaFields({Field("Kind", idaByte, "Druh"), Field("Level", idaWord16, "Vrstva"),
                                Field("Specif", idaInt32, "Specifikace"), Field("Number", idaInt32, "Číslo")});
    r.FieldDef << Extra;
    for (const TidaField& f : r.FieldDef) {
        TWizardField w;
        w.Name = f.Name;
        // The identifier is the key, never a condition of its own.
        w.Visible = r.WizardDef.size() < 4 ? wvNever : wvShow;
        r.WizardDef << w;
    }
    return r;
}

} // namespace

class SelectInternalDb : public SavedWorld
{
public:
    void SetUp() override
    {
        SavedWorld::SetUp();
        if (HasFatalFailure())
            return;
        PutLevels({}, {{1, u("Silnice")}, {12, u("Rychlosti")}, {15, u("Mosty")}, {17, u("Bez tabulky")}});
        Databases = {InternalDb(12, u("_R12"), {Field("Rychlost", idaInt32, "Rychlost")}),
                     InternalDb(15, u("_R15"),
                                {Field("Rychlost", idaInt32, "Rychlost"), Field("Nosnost", idaInt32, "Nosnost")}),
                     InternalDb(17, u("_R17"), {Field("Rychlost", idaInt32, "Rychlost")})};
        SectionsApp->DatabaseRecs = Databases;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(Map->GetIda()->TableCreate(Session(), Db, u("ROADS") + Databases[i].SuffixName, QString(),
                                                   Databases[i].FieldDef, {}, TidaTableInfo(), false, QString()));
        Exec(u("INSERT INTO \"ROADS_R12\" VALUES (1, 12, 0, 100, 50), (1, 12, 0, 101, 90), (1, 12, 0, 102, 30)"));
        Exec(u("INSERT INTO \"ROADS_R15\" VALUES (1, 15, 0, 200, 60, 10), (1, 15, 0, 201, 20, 40)"));
        Start();
        Progress = std::make_shared<karbo::test::TProgressLines>();
        FProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        FProgressScope.reset();
        SavedWorld::TearDown();
    }
    void Exec(const QString& Sql)
    {
        const IidaManagerPtr ida = Map->GetIda();
        ida->ExecQuery(Session(), Db, QString(), Sql, 60000);
        ASSERT_EQ(ida->GetLastError().Number, idaNone) << ida->GetLastErrorText().toStdString();
    }
    int Count(const QString& Table)
    {
        const IidaQueryPtr q =
            Map->GetIda()->ExecQuery(Session(), Db, QString(), u("SELECT Number FROM ") + SqlQuotedIdent(Table), 60000);
        return q ? q->GetRecordCount() : -1;
    }
    // A condition built in the wizard's tree: Field >= Value.
    static QString Built(const TidaFields& Fields, const TWizardFields& Wizards, const QString& FieldName, int Value)
    {
        TFilterTree tree;
        tree.Build(Fields, Wizards);
        TFilterNode* c = tree.FindCondition(FieldName, u("MoreEqual"));
        EXPECT_TRUE(c);
        if (!c)
            return QString();
        tree.EnterInteger(*c, Value);
        tree.SetActive(*c, true);
        return tree.GetTemplateData(tree.BuildFilterText(), false);
    }
    // A dialog ready as Execute shows it, with the stored filter Data.
    std::unique_ptr<TSelectInternalDbDlg> Dialog(const QString& Data)
    {
        auto dlg = std::make_unique<TSelectInternalDbDlg>();
        dlg->Prepare({});
        dlg->LoadTemplateData(Data);
        return dlg;
    }
    QStringList Warnings() const { return Progress->Lines; }

    TGrfAppDatabaseRecs Databases;
    std::shared_ptr<karbo::test::TProgressLines> Progress;

private:
    std::unique_ptr<TProgressPresenterScope> FProgressScope;
};

TEST_F(SelectInternalDb, AFieldOfTwoLevelsIsOneWizardFieldNamingBoth)
{
    TidaFields fields;
    TWizardFields wizards;
    MergeInternalDbFields(Databases, {}, fields, wizards);
    QStringList captions;
    for (const TidaField& f : fields)
        captions << f.Caption;
    EXPECT_EQ(captions, (QStringList{u("Rychlost (12,15,17)"), u("Nosnost (15)")}));
    EXPECT_EQ(wizards.size(), fields.size());
    // Only the levels that the filter accepts take part.
    MergeInternalDbFields(Databases, [](uint16_t Level, const TidaField&) { return Level != 17; }, fields, wizards);
    EXPECT_EQ(fields.first().Caption, u("Rychlost (12,15)"));
}

TEST_F(SelectInternalDb, ABuiltConditionRunsOnBothTablesThatHaveItsField)
{
    TidaFields fields;
    TWizardFields wizards;
    MergeInternalDbFields(Databases, {}, fields, wizards);
    const auto dlg = Dialog(Built(fields, wizards, u("Rychlost"), 50));
    ASSERT_FALSE(dlg->Original());
    dlg->OKBtnClick();
    EXPECT_EQ(Selected(), Whole({100, 101, 200}));
    // The missing table of level 17 is passed by without a word.
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
}

TEST_F(SelectInternalDb, ABuiltConditionSkipsTheDatabaseWithoutItsFieldATypedOneAsksItAndListsItsError)
{
    TidaFields fields;
    TWizardFields wizards;
    MergeInternalDbFields(Databases, {}, fields, wizards);
    const QString built = Built(fields, wizards, u("Nosnost"), 20);
    {
        const auto dlg = Dialog(built);
        dlg->OKBtnClick();
        EXPECT_EQ(Selected(), Whole({201}));
        EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(QLatin1Char('\n')).toStdString();
    }
    Select({});
    const auto dlg = Dialog(built);
    // The same text, typed.
    const QString text = dlg->FilterEdi->toPlainText();
    dlg->FilterEdi->setPlainText(text);
    ASSERT_TRUE(dlg->Original());
    dlg->OKBtnClick();
    EXPECT_EQ(Selected(), Whole({201}));
    ASSERT_EQ(Warnings().size(), 1);
    EXPECT_TRUE(Warnings().first().contains(u("Chyba při vykonávání SQL dotazu u vrstvy 12 - ")))
        << Warnings().first().toStdString();
}

TEST_F(SelectInternalDb, ATypedFilterThatIsMoreThanOneConditionChangesNothing)
{
    const auto dlg = Dialog(QString());
    dlg->FilterEdi->setPlainText(u("\"Rychlost\">0); DELETE FROM \"ROADS_R12\"; SELECT (1"));
    Answers = {false};
    dlg->OKBtnClick();
    EXPECT_EQ(Count(u("ROADS_R12")), 3);
    EXPECT_EQ(Count(u("ROADS_R15")), 2);
    EXPECT_EQ(Warnings().size(), 2) << Warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Selected().isEmpty());
    // Nothing found: asked whether to keep the filter; No keeps the wizard open.
    EXPECT_TRUE(Messages.contains(u("Nenalezen žádný objekt!<br>Přesto uložit filtr?")));
    EXPECT_NE(dlg->result(), int(QDialog::Accepted));
}

TEST_F(SelectInternalDb, NothingFoundAndYesStoresTheFilterAndLeavesTheSelection)
{
    Select({1, 2});
    const QMap<int32_t, double> before = Selected();
    QString caption;
    bool conjunction = false;
    // The wizard runs its own modal loop: it is answered from inside it.
    int tries = 0;
    std::function<void()> answer = [&] {
        TSelectInternalDbDlg* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TSelectInternalDbDlg*>(w); d && d->isVisible())
                dlg = d;
        if (!dlg) {
            if (++tries < 200)
                QTimer::singleShot(10, answer);
            return;
        }
        caption = dlg->windowTitle();
        conjunction = dlg->ConjunctionRad->isEnabled();
        dlg->FilterEdi->setPlainText(u("\"Rychlost\">1000"));
        dlg->OKBtnClick();
        if (dlg->isVisible())
            dlg->reject();
    };
    QTimer::singleShot(0, answer);
    Answers = {true};
    const bool ok = TSelectInternalDbDlg::Execute({});
    EXPECT_TRUE(conjunction);
    EXPECT_TRUE(ok);
    EXPECT_EQ(caption, u("Vytváření nového filtru pro výběr objektů"));
    EXPECT_EQ(Selected(), before);
    const TTemplateCfg stored =
        TTemplateDlg::LoadCfg(UserCfg->Dyn, u("TSelectInternalDbDlg\\Filter"), tmFilter, u("SelectInternalDb"));
    QString text, description;
    ReadTemplateText(stored.Data, text, description);
    EXPECT_EQ(text, u("\"Rychlost\">1000"));
}

TEST_F(SelectInternalDb, TheCaptionNamesTheTemplateAndItsAccess)
{
    TSelectInternalDbDlg dlg;
    dlg.UpdateCaption();
    EXPECT_EQ(dlg.windowTitle(), u("Vytváření nového filtru pro výběr objektů"));
}

} // namespace selectinternaldbtest
