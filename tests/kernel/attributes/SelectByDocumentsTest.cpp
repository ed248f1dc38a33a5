// The selections through linked documentation on a real store: the graphic
// file with its documents table ("Mapa_Doc") and link table ("Mapa_DocX")
// of the documents subsystem in the same database, the criteria of the
// documents dialog as one table against the objects they find, its
// condition's texts, the typed document numbers that may not reach the
// statement, the quoting of names, the warnings of unticked roots, the
// stores of the links dialog and the objects without documentation, the
// combining buttons, the kept check states and the missing tables.
#include "SelectWorld.h"

#include "kernel/attributes/SelectByDocuments.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/forms/ClassCreators.h"
#include "support/EngineSession.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>

#include <ostream>

namespace selectbydocumentstest {

using namespace seltest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString Applic = QStringLiteral("applic");
// The name is the graphic table's with "_Doc" behind it, and the link table adds one more "X". The
// dialogs derive both from the layer's table, so these names must follow the pattern.
const QString DocTable = QStringLiteral("Mapa_Doc");

// The object numbered N as the world lays it out.
TGrfIdt Obj(int32_t N)
{
    // Must repeat the rule by which the world fills its file, or a link would name an object the
    // file does not hold. Number 10, for instance, is of kind 1 + 9 % 9 = 1 and of level
    // Levels[4].
    return TGrfIdt::Make(uint8_t(1 + (N - 1) % 9), Levels[(N - 1) % 5], 0, N);
}

// The documents of the local store:
//  1 picture "foto_1.jpg" "Most přes řeku", 100 b, topic "Stavby", acquired
//    10.1.2020, created by 11 on 2.1.2020, updated by 12 on 5.3.2020;
//  2 PDF "zpráva 50%.pdf" "O'Brien", 5000 b, topic "Stavby\Mosty", acquired
//    20.6.2020, created by 12 on 1.6.2020, updated by 13 on 1.7.2020;
//  3 text "poznámky.txt" "most", 20 b, base topic, acquired 1.12.2020,
//    created by 13 on 1.11.2020, updated by 11 on 2.11.2020.
// The links: object 1 to 1; 2 to 2; 3 to 3 and 1; 4 to document 7 of store
// "A"; 5 to document 8 of store "B'x". Objects 6 to 12 have none; object 13
// is of kind 20 and has none either. The topic "Stavby\Domy" holds none.
struct TDoc
{
    int32_t Id;
    TDocumentType Type;
    const char* Name;
    const char* Caption;
    int64_t Size;
    // A path with backslashes between the levels; an empty text stands for the base topic, which
    // is written as id 0.
    const char* Topic;
    TDateTime Acquired;
    uint32_t CreationUser;
    TDateTime Created;
    uint32_t UpdateUser;
    TDateTime Updated;
};

// Dates are day offsets in the leap year 2020: 60 is the first of March, so 64 is the fifth, 152
// the first of June, 171 the twentieth of June and 335 the first of December. The expected objects
// of the criteria depend on them.
const TDoc Docs[] = {
    {1, dtPicture, "foto_1.jpg", "Most přes řeku", 100, "Stavby", Jan1st2020 + 9, 11, Jan1st2020 + 1.5, 12,
     Jan1st2020 + 64},
    {2, dtPdf, "zpráva 50%.pdf", "O'Brien", 5000, "Stavby\\Mosty", Jan1st2020 + 171, 12, Jan1st2020 + 152, 13,
     Jan1st2020 + 182},
    {3, dtTxt, "poznámky.txt", "most", 20, "", Jan1st2020 + 335, 13, Jan1st2020 + 305, 11, Jan1st2020 + 306},
};

} // namespace

class SelectByDocuments : public SelectWorld
{
public:
    void SetUp() override
    {
        SelectWorld::SetUp();
        // The setters hand back the previous hooks. They are static and would outlast the test, so
        // both are put aside for TearDown before Install sets up the link files for this one.
        FAttach = TDocumentLinkFile::SetAttach(nullptr);
        FOpen = TDocumentLinkFile::SetOpen(nullptr);
        TDocumentStoreLinks::Install();
        // The program reaches the graphic file and its documents through one
        // session, the application's.
        ASSERT_TRUE(AddEngineSession(*Store->Ida, Applic, QStringLiteral("MaxRAM=64")));
        // The database is created over the same directory in the second session, so the graphic
        // file and the documents tables lie side by side and one statement can join them.
        ASSERT_TRUE(Store->Ida->GetSession(Applic)->DatabaseCreate(grftest::Db, {Dir.path()}));
        // Becomes the default session before the objects are filled in and before a dialog asks
        // for it.
        Store->Ida->SetDefaultSession(Applic);
        Fill(12);
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        // Object 13 of kind 20 has no link, yet the search for objects without documentation must
        // leave it out: its expected result ends at 12.
        PutRow(file, Row(TGrfIdt::Make(20, 0, 0, 13), 1000, 2000, 1001, 2001));
        file->Close();

        TIdaError error;
        Site = TDocumentSiteFile::Open(Applic, grftest::Db, DocTable, QString(), true, error);
        ASSERT_TRUE(Site) << IdaErrorToStr(error).toStdString();
        for (const TDoc& d : Docs) {
            TDocumentSiteRec h;
            // The ids are given and not assigned by the table, because the links and the typed
            // document numbers refer to 1, 2 and 3.
            h.DocId = d.Id;
            h.DocType = d.Type;
            h.SourceName = u(d.Name);
            h.Caption = u(d.Caption);
            h.Size = d.Size;
            // WriteTopic returns the id of the path's last topic. The empty path is not written at
            // all but taken as 0, the base topic.
            h.Topic = QString::fromUtf8(d.Topic).isEmpty() ? 0 : Site->WriteTopic(u(d.Topic));
            h.AcquisitionDate = d.Acquired;
            h.History.CreationUser = d.CreationUser;
            h.History.CreationTime = d.Created;
            h.History.UpdateUser = d.UpdateUser;
            h.History.UpdateTime = d.Updated;
            ASSERT_TRUE(Site->AddHead(h)) << Site->GetLastErrorStr().toStdString();
        }
        // A topic without documents beside "Mosty".
        Site->WriteTopic(u("Stavby\\Domy"));
        // Kept open in Links for the whole test; the tests hand the same open files to the dialogs
        // by SetFiles.
        Links = TDocumentLinkFile::Open(Applic, grftest::Db, DocTable, QString(), true, error);
        ASSERT_TRUE(Links) << IdaErrorToStr(error).toStdString();
        // Links written at another time than the documents: a condition on
        // the history must read the documents' columns.
        const THistoryRec linked{Jan1st2020 + 400, 11, Jan1st2020 + 400, 11};
        // Document 1 is linked from objects 1 and 3, and object 3 has two documents, so one
        // document can bring several objects and one object can be reached in two ways. Documents
        // 7 and 8 belong to other stores and have no row in the local table.
        for (auto [n, site, doc] : {std::tuple{1, "", 1}, std::tuple{2, "", 2}, std::tuple{3, "", 3},
                                    std::tuple{3, "", 1}, std::tuple{4, "A", 7}, std::tuple{5, "B'x", 8}})
            ASSERT_TRUE(Links->AddLink(Obj(n), TDocumentLink{u(site), doc}, linked)) << n;
        // The link file stores the names of the other stores beside the links. The apostrophe in
        // "B'x" is there on purpose: it must be doubled on its way into a statement.
        const auto sites = NewMapObject<TObjLinkDocSite>();
        sites->LinkAdd(u("A"), grftest::Db, u("Jinde_Doc"), QString());
        sites->LinkAdd(u("B'x"), grftest::Db, u("Dale_Doc"), QString());
        ASSERT_TRUE(Links->WriteLinkTable(sites)) << Links->GetLastErrorStr().toStdString();
        // Kept because a test may put its own function in its place; TearDown puts this one back.
        FPrevious = TAplikRes::ExecDialog;
        ClearPlacements();
    }

    // The dialogs keep their controls with their placement, which lives
    // as long as the test program: every test starts without.
    static void ClearPlacements()
    {
        // Asked for the name of the settings file, so that exactly the file in which the dialogs
        // keep their placement is changed.
        TFormStorage storage;
        QSettings settings(storage.FileName(), QSettings::IniFormat);
        // Removes the whole group of the dialog, and with it the values of its criteria. Left
        // there, a size typed in one test would narrow the search of the next.
        settings.remove(QStringLiteral("TSelectByDocuments"));
        settings.remove(QStringLiteral("TSelectByDocLinks"));
    }

    void TearDown() override
    {
        ClearPlacements();
        TAplikRes::ExecDialog = FPrevious;
        // Takes away the chooser a test may have registered. Its function refers to local
        // variables of that test, which no longer exist here.
        RegisterClassCreator(QStringLiteral("TBrwDocumentSite"), nullptr);
        // The link and documents files go before the world is taken down, since they were opened
        // in a session of its store.
        Links.reset();
        Site.reset();
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
        SelectWorld::TearDown();
    }

    // A null set gives no numbers, so "no selection" and "empty selection" look alike here. An
    // object reached through two documents counts once.
    static QSet<int32_t> Numbers(const ISelectFilePtr& Set)
    {
        QSet<int32_t> out;
        if (Set)
            Set->ReadIdts(pmNone, QString(), QString(), [&](const TGrfIdt& I, double) { out.insert(I.Number); });
        return out;
    }
    ISelectFilePtr SetOfObjs(const QList<int32_t>& Numbers)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        // Assigned in the session in which the documents are opened, so that combining it with a
        // found set stays within one session.
        set->Assign(Applic, grftest::Db, grftest::Tbl, QString(), false);
        for (int32_t n : Numbers)
            set->Insert(Obj(n), 1);
        return set;
    }
    // The node of Tree whose text is Text.
    static PVirtualNode NodeOf(TcrTreeView* Tree, const QString& Text)
    {
        for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n)) {
            QString t;
            // Asks for the text the way the tree does when it paints, through its text event, so a
            // node is found by what the user reads in column 0.
            Tree->OnGetText(Tree, n, 0, ttNormal, t);
            if (t == Text)
                return n;
        }
        return nullptr;
    }
    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only
    // this helper; the test that called it goes on.
    static void Untick(TcrTreeView* Tree, const QString& Text)
    {
        PVirtualNode n = NodeOf(Tree, Text);
        ASSERT_TRUE(n) << Text.toStdString();
        Tree->SetCheckState(n, csUncheckedNormal);
    }

    IDocumentSiteFilePtr Site;
    IDocumentLinkFilePtr Links;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
    std::function<int(QDialog&)> FPrevious;
};

// ---------------------------------------------------------------- the criteria against the store

struct TCriteriaCase
{
    const char* name;
    // Works on the dialog like a user, by its controls, and runs once the dialog is shown.
    std::function<void(TSelectByDocuments&)> set;
    QSet<int32_t> expected;
};
void PrintTo(const TCriteriaCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a googletest fixture, so only the parameter interface is added to it.
class SelectByDocumentsCriteria : public SelectByDocuments, public testing::WithParamInterface<TCriteriaCase>
{
};

TEST_P(SelectByDocumentsCriteria, TheObjectsLinkedToTheLocalDocumentsThatMatchAreFound)
{
    const TCriteriaCase& c = GetParam();
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    // Shown before the criteria are entered, because the editors tick their boxes only after the
    // form has been filled.
    dlg.show();
    c.set(dlg);
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), c.expected) << ShownTexts().join(u(" | ")).toStdString();
    // A statement the store refuses would also end without the expected objects; ruling out this
    // message tells a wrong statement from a wrong criterion.
    EXPECT_FALSE(ShownTexts().contains(u("Chyba při vykonavání sql dotazu")));
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

// Each result goes from documents through links to objects: document 1 brings objects 1 and 3,
// document 2 brings 2, document 3 brings 3. Without pictures document 1 drops out, yet object 3
// stays by document 3, giving {2, 3}. Sizes include their limit: from 100 finds document 1, from
// 101 only document 2. In "a_5" the underscore matches the blank in "zpráva 50%.pdf".
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByDocumentsCriteria,
    testing::Values(
        TCriteriaCase{"everything_ticked", [](TSelectByDocuments&) {}, {1, 2, 3}},
        TCriteriaCase{"pictures_unticked",
                      [](TSelectByDocuments& D) { SelectByDocuments::Untick(D.TypeTree, u("Obrázek")); },
                      {2, 3}},
        TCriteriaCase{"size_from_100",
                      [](TSelectByDocuments& D) { D.SizeFromEdi->SetValue(100); },
                      {1, 2, 3}},
        TCriteriaCase{"size_from_101",
                      [](TSelectByDocuments& D) { D.SizeFromEdi->SetValue(101); },
                      {2}},
        TCriteriaCase{"size_up_to_100",
                      [](TSelectByDocuments& D) { D.SizeToEdi->SetValue(100); },
                      {1, 3}},
        TCriteriaCase{"name_starts_ignoring_case",
                      [](TSelectByDocuments& D) { D.SourceNameStartEdi->setText(u("FOTO")); },
                      {1, 3}},
        TCriteriaCase{"name_contains_a_wildcard",
                      [](TSelectByDocuments& D) { D.SourceNameContainsEdi->setText(u("a_5")); },
                      {2}},
        TCriteriaCase{"caption_with_an_apostrophe",
                      [](TSelectByDocuments& D) { D.CaptionStartEdi->setText(u("O'B")); },
                      {2}},
        TCriteriaCase{"caption_contains",
                      [](TSelectByDocuments& D) { D.CaptionContainsEdi->setText(u("most")); },
                      {1, 3}},
        TCriteriaCase{"acquired_from_june",
                      [](TSelectByDocuments& D) {
                          // Offset 152 is the first of June: documents 2 and 3 were acquired
                          // later, document 1 in January, so objects 2 and 3 remain.
                          D.dedAcquisitionDateFrom->SetDate(Jan1st2020 + 152);
                      },
                      {2, 3}},
        TCriteriaCase{"acquired_up_to_the_tenth_of_january_at_noon",
                      [](TSelectByDocuments& D) {
                          D.dedAcquisitionDateTo->SetDate(Jan1st2020 + 9);
                          // Date and time form one limit from two editors. Document 1 was acquired
                          // at the start of 10 January, so a limit at noon of that day includes
                          // it.
                          D.tedAcquisitionDateTo->SetTime(0.5);
                      },
                      {1, 3}},
        TCriteriaCase{"topic_of_bridges_only",
                      [](TSelectByDocuments& D) {
                          // Every node is unticked one by one, so the result does not depend on
                          // whether a parent passes its state to its children.
                          for (PVirtualNode t = D.TopicTree->GetFirst(); t; t = D.TopicTree->GetNext(t))
                              D.TopicTree->SetCheckState(t, csUncheckedNormal);
                          PVirtualNode n = SelectByDocuments::NodeOf(D.TopicTree, u("Mosty"));
                          ASSERT_TRUE(n);
                          // Only document 2 lies in this topic. Its parent stays unticked, so
                          // document 1, which is in the parent topic, must not come along.
                          D.TopicTree->SetCheckState(n, csCheckedNormal);
                      },
                      {2}},
        TCriteriaCase{"created_by_user_12_unticked",
                      [](TSelectByDocuments& D) {
                          // User 12 created document 2 alone; documents 1 and 3 are left and bring
                          // objects 1 and 3.
                          SelectByDocuments::Untick(D.CreationUsersTree, u("Eva Adamová"));
                      },
                      {1, 3}},
        TCriteriaCase{"created_from_june",
                      [](TSelectByDocuments& D) { D.CreationDateFromEdi->SetDate(Jan1st2020 + 152); },
                      {2, 3}},
        TCriteriaCase{"updated_up_to_march",
                      [](TSelectByDocuments& D) { D.UpdateDateToEdi->SetDate(Jan1st2020 + 70); },
                      {1, 3}},
        TCriteriaCase{"updated_by_user_11_only",
                      [](TSelectByDocuments& D) {
                          // With users 12 and 13 unticked only user 11 remains, who last updated
                          // document 3, and that is linked from object 3 alone.
                          SelectByDocuments::Untick(D.UpdateUsersTree, u("Eva Adamová"));
                          SelectByDocuments::Untick(D.UpdateUsersTree, u("Petr Zelený"));
                      },
                      {3}},
        TCriteriaCase{"chosen_documents",
                      [](TSelectByDocuments& D) { D.IdtsEdi->setText(u(" 2 ,3")); },
                      {2, 3}}),
    [](const testing::TestParamInfo<TCriteriaCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the condition's texts

struct TConditionCase
{
    const char* name;
    TSelectByDocumentsState state;
    const char* expected;
};
void PrintTo(const TConditionCase& c, std::ostream* os) { *os << c.name; }

// No store is needed, as the function only turns a state into text.
class SelectByDocumentsConditions : public testing::TestWithParam<TConditionCase>
{
};

TEST_P(SelectByDocumentsConditions, ThePartsFollowInTheirOrder)
{
    QString condition;
    // The function can refuse a state whose typed document numbers are not numbers; the text is
    // then of no use, so the test ends here.
    ASSERT_TRUE(SelectByDocumentsCondition(GetParam().state, condition));
    EXPECT_EQ(condition, u(GetParam().expected));
}

TSelectByDocumentsState WithTypes()
{
    TSelectByDocumentsState s;
    // Type 10 is left out of the twelve, 0 to 11. The flag in front says that the tree is not
    // fully ticked; without it the list would not enter the condition.
    s.Types = {true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}};
    return s;
}
// Fills each criterion with a value of its own, so that a part that is missing, doubled or
// exchanged changes the text. The ids "5, 6" must lose their blank, and the topics 4 and 2 must
// keep their order.
TSelectByDocumentsState Everything()
{
    TSelectByDocumentsState s;
    s.Idts = u("5, 6");
    s.Types = {true, {1}};
    s.SizeFrom = 10;
    s.SizeTo = 20;
    s.SourceNameStart = u("a");
    s.SourceNameContains = u("b");
    s.CaptionStart = u("c");
    s.CaptionContains = u("d");
    s.AcquisitionFrom = Jan1st2020 + 0.5;
    s.AcquisitionTo = Jan1st2020 + 1;
    s.Topics = {true, {4, 2}};
    s.CreationFrom = Jan1st2020;
    s.CreationTo = Jan1st2020 + 2;
    s.CreationUsers = {true, {11}};
    s.UpdateFrom = Jan1st2020 + 3;
    s.UpdateTo = Jan1st2020 + 4;
    s.UpdateUsers = {true, {12, 13}};
    return s;
}
// The two texts show a difference: the apostrophe is doubled so that it cannot end the literal,
// while % and _ pass through and go on working as wildcards.
TSelectByDocumentsState Quoted()
{
    TSelectByDocumentsState s;
    s.SourceNameContains = u("50%_x");
    s.CaptionStart = u("O'Brien");
    return s;
}

// The leading (True) lets each later part begin with "and", whichever comes first. Within creation
// and update the time limits stand before the users.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByDocumentsConditions,
    testing::Values(
        TConditionCase{"nothing", TSelectByDocumentsState(), "(True)"},
        TConditionCase{"one_type_unticked", WithTypes(), "(True)and(DocType in (0,1,2,3,4,5,6,7,8,9,11))"},
        TConditionCase{"every_part", Everything(),
                       "(True)and(DocId in (5,6))and(DocType in (1))and(Size>=10)and(Size<=20)"
                       "and(SourceName like 'a%' ignore case)and(SourceName like '%b%' ignore case)"
                       "and(Caption like 'c%' ignore case)and(Caption like '%d%' ignore case)"
                       "and(AcquisitionDate >= TIMESTAMP '2020-01-01 12:00:00')"
                       "and(AcquisitionDate <= TIMESTAMP '2020-01-02 00:00:00')and(Topic in (4,2))"
                       "and(CreationTime >= TIMESTAMP '2020-01-01 00:00:00')"
                       "and(CreationTime <= TIMESTAMP '2020-01-03 00:00:00')and(CreationUser in (11))"
                       "and(UpdateTime >= TIMESTAMP '2020-01-04 00:00:00')"
                       "and(UpdateTime <= TIMESTAMP '2020-01-05 00:00:00')and(UpdateUser in (12,13))"},
        TConditionCase{"quotes_doubled_wildcards_kept", Quoted(),
                       "(True)and(SourceName like '%50%_x%' ignore case)and(Caption like 'O''Brien%' ignore case)"}),
    [](const testing::TestParamInfo<TConditionCase>& i) { return std::string(i.param.name); });

struct TIdsCase
{
    const char* name;
    const char* typed;
    bool ok;
    // What the output holds afterwards; for a refused text that is the value it had before the
    // call.
    const char* joined;
};
void PrintTo(const TIdsCase& c, std::ostream* os) { *os << c.name; }

class SelectDocIds : public testing::TestWithParam<TIdsCase>
{
};

TEST_P(SelectDocIds, OnlyWholeNumbersSeparatedByCommasAreTaken)
{
    // Set beforehand to show that a refusal leaves the output alone, so a caller cannot pick up
    // half a list.
    QString joined = u("unchanged");
    EXPECT_EQ(SelectDocIdsList(u(GetParam().typed), joined), GetParam().ok);
    EXPECT_EQ(joined, u(GetParam().joined));
}

// Blanks around an item are dropped, so " 1 , 2,3 " gives "1,2,3", and a sign is allowed. One bad
// item refuses the whole list: "1,,2" fails for its empty middle, and 99999999999 because it
// exceeds 32 bits.
INSTANTIATE_TEST_SUITE_P(Cases, SelectDocIds,
                         testing::Values(TIdsCase{"one", "7", true, "7"},
                                         TIdsCase{"blanks_around", " 1 , 2,3 ", true, "1,2,3"},
                                         TIdsCase{"negative", "-5,6", true, "-5,6"},
                                         TIdsCase{"an_injection", "1)) or (1=1", false, "unchanged"},
                                         TIdsCase{"a_semicolon", "1;2", false, "unchanged"},
                                         TIdsCase{"an_empty_item", "1,,2", false, "unchanged"},
                                         TIdsCase{"a_fraction", "1.5", false, "unchanged"},
                                         TIdsCase{"out_of_range", "99999999999", false, "unchanged"}),
                         [](const testing::TestParamInfo<TIdsCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- the dialog

TEST_F(SelectByDocuments, TypedNumbersThatAreNotNumbersRunNothingAndKeepTheDialogOpen)
{
    // Object 9 has no documents, so no search here can find it. A selection that is still {9}
    // afterwards has not been replaced.
    Layer->Selection = SetOfObjs({9});
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    dlg.IdtsEdi->setText(u("1)) or (1=1"));
    // Typing alone ticks the box, so the text takes part in OK without a further click.
    EXPECT_TRUE(dlg.IdtsChg->isChecked());
    dlg.OkBtnClick();
    // The numbers are refused with the same message as a statement that failed, and it must be the
    // only one shown.
    EXPECT_EQ(ShownTexts(), QStringList{u("Chyba při vykonavání sql dotazu")});
    EXPECT_EQ(Numbers(Layer->Selection), QSet<int32_t>{9});
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

struct TRootCase
{
    const char* name;
    TcrTreeView* TSelectByDocuments::*tree;
    // The page on which the warning has to land; the topics and the histories are not on the one
    // shown first.
    QWidget* TSelectByDocuments::*page;
    const char* warning;
};
void PrintTo(const TRootCase& c, std::ostream* os) { *os << c.name; }

class SelectByDocumentsRoots : public SelectByDocuments, public testing::WithParamInterface<TRootCase>
{
};

TEST_P(SelectByDocumentsRoots, AnUntickedRootWarnsOnItsPageAndSelectsNothing)
{
    const TRootCase& c = GetParam();
    Layer->Selection = SetOfObjs({9});
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    // Member access binds tighter than .*, so c.tree is read first and then applied to the dialog.
    TcrTreeView* tree = dlg.*c.tree;
    // Only the first node, the root, is unticked, since the check of OK is about the root.
    tree->SetCheckState(tree->GetFirst(), csUncheckedNormal);
    dlg.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u(c.warning)});
    EXPECT_EQ(Shown.first().Kind, dtWRN);
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.*c.page);
    // The warning must come before the search: a run with an unticked root would otherwise replace
    // the selection or combine with it.
    EXPECT_EQ(Numbers(Layer->Selection), QSet<int32_t>{9});
    EXPECT_NE(dlg.result(), int(QDialog::Accepted));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByDocumentsRoots,
    testing::Values(TRootCase{"types", &TSelectByDocuments::TypeTree, &TSelectByDocuments::BasicSht,
                              "Není vybrán žádný typ dokumentu!"},
                    TRootCase{"topics", &TSelectByDocuments::TopicTree, &TSelectByDocuments::TopicSht,
                              "Není vybrán žádné téma!"},
                    TRootCase{"creation_users", &TSelectByDocuments::CreationUsersTree,
                              &TSelectByDocuments::HistorySht, "Není vybrán žádný uživatel!"},
                    TRootCase{"update_users", &TSelectByDocuments::UpdateUsersTree,
                              &TSelectByDocuments::HistorySht, "Není vybrán žádný uživatel!"}),
    [](const testing::TestParamInfo<TRootCase>& i) { return std::string(i.param.name); });

TEST_F(SelectByDocuments, TheTreesAreBuiltTickedAndTheCombiningFollowsTheSelection)
{
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    // Nothing is selected yet, so there is nothing to add to or to intersect with.
    EXPECT_FALSE(dlg.ConjunctionRad->isEnabled());
    EXPECT_FALSE(dlg.DisjunctionRad->isEnabled());
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.BasicSht);
    // One child for each document type; the names below are then looked up one by one, so a type
    // that was added or renamed shows up here.
    EXPECT_EQ(dlg.TypeTree->GetFirst()->ChildCount(), 12);
    for (const char* name : {"Nepodporovaný dokument", "Obrázek", "Dokument aplikace Word", "Soubor aplikace Excel",
                             "Soubor Adobe PDF", "Video soubor", "Textový soubor", "Soubor RTF", "Soubor Html",
                             "Kalibrace videa", "Odkaz na adresu url", "Audio soubor"})
        EXPECT_TRUE(NodeOf(dlg.TypeTree, u(name))) << name;
    EXPECT_TRUE(NodeOf(dlg.TopicTree, u("Stavby")));
    EXPECT_TRUE(NodeOf(dlg.TopicTree, u("Mosty")));
    EXPECT_TRUE(NodeOf(dlg.CreationUsersTree, u("Jan Novák")));
    for (TcrTreeView* tree : {dlg.TypeTree, dlg.TopicTree, dlg.CreationUsersTree, dlg.UpdateUsersTree})
        EXPECT_EQ(tree->CheckState(tree->GetFirst()), csCheckedNormal) << tree->objectName().toStdString();
    // Editors tick their boxes once the form is filled.
    EXPECT_FALSE(dlg.SizeToChk->isChecked());
    dlg.SizeToEdi->SetValue(10);
    EXPECT_TRUE(dlg.SizeToChk->isChecked());
    // Changing the time alone is enough to tick the box of the whole limit, although the date was
    // not touched.
    dlg.tedAcquisitionDateFrom->SetTime(0.25);
    EXPECT_TRUE(dlg.chbAcquisitionDateFrom->isChecked());

    Layer->Selection = SetOfObjs({9});
    // A second dialog, made after the selection was set, because the first was opened without one.
    TSelectByDocuments second;
    second.SetFiles(Site, Links);
    second.show();
    EXPECT_TRUE(second.ConjunctionRad->isEnabled());
    EXPECT_TRUE(second.DisjunctionRad->isEnabled());
}

TEST_F(SelectByDocuments, TheHistoryConditionsReadTheDocumentsColumnsNotTheLinks)
{
    // The links were written by user 11 on day 400: named without their
    // table, the history columns would clash with the link table's.
    TSelectByDocumentsState s;
    s.CreationUsers = {true, {11}};
    QString condition;
    // The third argument puts the table's quoted name before the history columns; the conditions
    // tested above go without it.
    ASSERT_TRUE(SelectByDocumentsCondition(s, condition, DocTable));
    EXPECT_EQ(condition, u("(True)and(\"Mapa_Doc\".CreationUser in (11))"));
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(Applic, grftest::Db, grftest::Tbl, QString(), true);
    const IidaQueryPtr q = Store->Ida->ExecQuery(
        Applic, grftest::Db, QString(),
        SelectByDocumentsStatement(set->GetTableName(), u("Mapa_DocX"), DocTable, condition), 60000);
    EXPECT_TRUE(q) << Store->Ida->GetLastErrorText().toStdString();
    // User 11 created document 1 only, which brings objects 1 and 3. Read from the links, all
    // written by user 11, the same condition would bring object 2 as well.
    EXPECT_EQ(Numbers(set), (QSet<int32_t>{1, 3}));
}

TEST_F(SelectByDocuments, TheCriteriaControlsAreKeptWithThePlacement)
{
    {
        TSelectByDocuments dlg;
        dlg.SetFiles(Site, Links);
        dlg.show();
        dlg.SizeFromEdi->SetValue(500);
        dlg.CaptionContainsEdi->setText(u("řeka"));
        // Entering the text has ticked the box, so it is unticked again by hand. The two must be
        // kept separately: putting the text back must not tick the box on the way.
        dlg.CaptionContainsChk->setChecked(false);
        dlg.dedAcquisitionDateTo->SetDate(Jan1st2020 + 30);
        dlg.tedAcquisitionDateTo->SetTime(0.75);
        dlg.UpdateDateFromEdi->SetDate(Jan1st2020 + 5);
        dlg.IdtsEdi->setText(u("3"));
        // Closed without OK: the criteria are kept even when the dialog is cancelled.
        dlg.reject();
    }
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    EXPECT_EQ(dlg.SizeFromEdi->Value().toDouble(), 500.0);
    EXPECT_TRUE(dlg.SizeFromChk->isChecked());
    EXPECT_EQ(dlg.CaptionContainsEdi->text(), u("řeka"));
    EXPECT_FALSE(dlg.CaptionContainsChk->isChecked());
    EXPECT_EQ(dlg.dedAcquisitionDateTo->Date(), Jan1st2020 + 30);
    // Compared with a tolerance, because the time is a fraction of a day and may lose its last
    // digits when it is stored and read back.
    EXPECT_NEAR(dlg.tedAcquisitionDateTo->Time(), 0.75, 1e-6);
    EXPECT_TRUE(dlg.chbAcquisitionDateTo->isChecked());
    EXPECT_EQ(dlg.UpdateDateFromEdi->Date(), Jan1st2020 + 5);
    EXPECT_TRUE(dlg.UpdateFromChk->isChecked());
    EXPECT_EQ(dlg.IdtsEdi->text(), u("3"));
    EXPECT_TRUE(dlg.IdtsChg->isChecked());
    // A box that was never ticked must stay so, which shows that filling the form does not count
    // as the user's editing.
    EXPECT_FALSE(dlg.SizeToChk->isChecked());
}

TEST_F(SelectByDocuments, IntersectingKeepsOnlyTheSelectionsObjects)
{
    Layer->Selection = SetOfObjs({2, 3, 9});
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    dlg.ConjunctionRad->setChecked(true);
    dlg.OkBtnClick();
    // The search finds 1, 2 and 3. Object 1 falls out because it was not selected, and object 9
    // because it has no document.
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{2, 3}));
}

TEST_F(SelectByDocuments, TheTreesCheckStatesAreKeptBetweenRuns)
{
    {
        TSelectByDocuments dlg;
        dlg.SetFiles(Site, Links);
        dlg.show();
        Untick(dlg.TypeTree, u("Soubor RTF"));
        // Unticks user 13 among the updating users only. The last check finds the same user still
        // ticked among the creating ones, so the state is kept for each tree and not for each
        // user.
        Untick(dlg.UpdateUsersTree, u("Petr Zelený"));
        dlg.hide();
    }
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    EXPECT_EQ(dlg.TypeTree->CheckState(NodeOf(dlg.TypeTree, u("Soubor RTF"))), csUncheckedNormal);
    EXPECT_EQ(dlg.TypeTree->CheckState(NodeOf(dlg.TypeTree, u("Obrázek"))), csCheckedNormal);
    EXPECT_EQ(dlg.UpdateUsersTree->CheckState(NodeOf(dlg.UpdateUsersTree, u("Petr Zelený"))), csUncheckedNormal);
    EXPECT_EQ(dlg.CreationUsersTree->CheckState(NodeOf(dlg.CreationUsersTree, u("Petr Zelený"))), csCheckedNormal);
}

TEST_F(SelectByDocuments, TheBrowseButtonHandsTheTypedNumbersToTheChooserAndTakesItsChoice)
{
    QVariantMap asked;
    // Stands for the chooser. One map serves both ways: it brings the request in and carries the
    // choice back under the same key, "DocIds".
    RegisterClassCreator(QStringLiteral("TBrwDocumentSite"), [&](QVariantMap& Params) {
        // Copied before the choice is inserted; otherwise the checks below would see the answer 3
        // and 1 instead of the numbers that were handed over.
        asked = Params;
        Params.insert(QStringLiteral("DocIds"), QVariantList{3, 1});
        return true;
    });
    TSelectByDocuments dlg;
    dlg.SetFiles(Site, Links);
    dlg.show();
    dlg.IdtsEdi->setText(u("2, 7"));
    // Typing has ticked the box, so it is cleared first; that it is ticked afterwards is then the
    // work of the choice.
    dlg.IdtsChg->setChecked(false);
    dlg.IdtsEdiButtonClick();
    EXPECT_TRUE(asked.value(u("MultiSelect")).toBool());
    EXPECT_EQ(asked.value(u("SessionName")).toString(), Applic);
    EXPECT_EQ(asked.value(u("DatabaseName")).toString(), grftest::Db);
    EXPECT_EQ(asked.value(u("TableName")).toString(), DocTable);
    EXPECT_EQ(asked.value(u("DocTypes")).toUInt(), 4095u);
    // The text goes over as a list of numbers. Number 7 has no document in this store and is
    // passed on all the same.
    EXPECT_EQ(asked.value(u("DocIds")).toList(), (QVariantList{2, 7}));
    // The choice replaces the typed numbers and keeps the chooser's order. The blank after the
    // comma does no harm, since the list is read with blanks dropped.
    EXPECT_EQ(dlg.IdtsEdi->text(), u("3, 1"));
    EXPECT_TRUE(dlg.IdtsChg->isChecked());
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{1, 3}));
}

TEST_F(SelectByDocuments, WithoutItsTablesTheDialogReportsTheOpenErrorAndDoesNotOpen)
{
    // Creates a graphic file that has no documents tables beside it; the layer is then turned to
    // it.
    OpenFile(u("Jiná"))->Close();
    Layer->Table = u("Jiná");
    int shown = 0;
    // Counts the dialogs that would run and rejects each of them. Execute therefore returns false
    // with the tables too, and only the count tells a refusal from a dialog that did not open.
    TAplikRes::ExecDialog = [&](QDialog&) {
        ++shown;
        return 0;
    };
    EXPECT_FALSE(TSelectByDocuments::Execute());
    EXPECT_FALSE(TSelectByDocLinks::Execute());
    EXPECT_EQ(shown, 0);
    // Stops the test here if a text is missing, as the next two lines take both by index.
    ASSERT_EQ(ShownTexts().size(), 2);
    EXPECT_TRUE(ShownTexts()[0].contains(u("Jiná_Doc"))) << ShownTexts()[0].toStdString();
    // The links dialog works on the link table alone, so it reports that one; the documents dialog
    // already fails at the documents table.
    EXPECT_TRUE(ShownTexts()[1].contains(u("Jiná_DocX"))) << ShownTexts()[1].toStdString();
    // With the tables the dialogs open.
    Layer->Table = grftest::Tbl;
    EXPECT_FALSE(TSelectByDocuments::Execute());
    EXPECT_FALSE(TSelectByDocLinks::Execute());
    EXPECT_EQ(shown, 2);
}

// ---------------------------------------------------------------- the links dialog

struct TSitesCase
{
    const char* name;
    // Texts of the nodes to untick, since all stores are ticked when the dialog is first shown.
    QStringList unticked;
    bool withoutDocs;
    QSet<int32_t> expected;
};
void PrintTo(const TSitesCase& c, std::ostream* os) { *os << c.name; }

class SelectByDocLinksSites : public SelectByDocuments, public testing::WithParamInterface<TSitesCase>
{
};

TEST_P(SelectByDocLinksSites, TheObjectsLinkedIntoTheTickedStoresOrWithoutDocumentationAreFound)
{
    const TSitesCase& c = GetParam();
    TSelectByDocLinks dlg;
    // Takes the link file only: the stores and the links are both in it, and no document is read.
    dlg.SetFiles(Links);
    dlg.show();
    for (const QString& t : c.unticked)
        Untick(dlg.SiteTree, t);
    if (c.withoutDocs)
        dlg.UnexistChk->setChecked(true);
    // The stores have no meaning for objects without documentation, so that choice disables their
    // tree.
    EXPECT_EQ(dlg.SiteTree->isEnabled(), !c.withoutDocs);
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), c.expected) << ShownTexts().join(u(" | ")).toStdString();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
}

// Objects 1 to 3 are linked into the local store, 4 into "A" and 5 into "B'x"; unticking a store
// removes exactly its objects. The last case gives 6 to 12, leaving out object 13 of kind 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByDocLinksSites,
    testing::Values(TSitesCase{"every_store", {}, false, {1, 2, 3, 4, 5}},
                    TSitesCase{"local_only", {u("A"), u("B'x")}, false, {1, 2, 3}},
                    TSitesCase{"local_and_a", {u("B'x")}, false, {1, 2, 3, 4}},
                    TSitesCase{"a_name_with_an_apostrophe", {u("místní úložiště"), u("A")}, false, {5}},
                    TSitesCase{"without_documentation", {}, true, {6, 7, 8, 9, 10, 11, 12}}),
    [](const testing::TestParamInfo<TSitesCase>& i) { return std::string(i.param.name); });

TEST_F(SelectByDocuments, TheSiteConditionsJoinTheStores)
{
    // The index -1 marks the local store, whose links carry an empty store name; its caption in
    // the tree does not enter the condition. The other stores are compared by name.
    EXPECT_EQ(SelectByDocLinksCondition({{-1, u("místní úložiště")}}), u("(DocSite='')"));
    EXPECT_EQ(SelectByDocLinksCondition({{-1, u("místní úložiště")}, {0, u("A")}}), u("(DocSite='')or(DocSite='A')"));
    // The apostrophe is doubled inside the literal, so the name "B'x" is compared as a whole.
    EXPECT_EQ(SelectByDocLinksCondition({{1, u("B'x")}}), u("(DocSite='B''x')"));
}

TEST_F(SelectByDocuments, TheSiteTreeListsTheStoresAndAnUntickedRootWarns)
{
    Layer->Selection = SetOfObjs({9});
    TSelectByDocLinks dlg;
    dlg.SetFiles(Links);
    dlg.show();
    EXPECT_FALSE(dlg.UnexistChk->isChecked());
    EXPECT_TRUE(dlg.InSiteChk->isChecked());
    EXPECT_TRUE(dlg.ConjunctionRad->isEnabled());
    PVirtualNode root = dlg.SiteTree->GetFirst();
    // The local store and the two written into the link table by SetUp.
    EXPECT_EQ(root->ChildCount(), 3);
    for (const char* t : {"Úložiště", "místní úložiště", "A", "B'x"})
        EXPECT_TRUE(NodeOf(dlg.SiteTree, u(t))) << t;
    // Takes the stores away altogether, which has to warn and leave the selection {9} alone.
    dlg.SiteTree->SetCheckState(root, csUncheckedNormal);
    dlg.OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Není vybráno žádné úložiště!")});
    EXPECT_EQ(Numbers(Layer->Selection), QSet<int32_t>{9});
    // Without documentation the site tree does not count.
    dlg.UnexistChk->setChecked(true);
    // The same dialog is used again with its root still unticked, so a second warning here would
    // mean that the tree is checked although it does not count.
    dlg.OkBtnClick();
    EXPECT_EQ(Numbers(Layer->Selection), (QSet<int32_t>{6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(SelectByDocuments, TheSiteTreesStatesAndTheChoiceAreKept)
{
    {
        TSelectByDocLinks dlg;
        dlg.SetFiles(Links);
        dlg.show();
        // Unticked before the other choice is made, because that choice disables the tree; the
        // state must be kept while the tree is disabled.
        Untick(dlg.SiteTree, u("A"));
        dlg.UnexistChk->setChecked(true);
        dlg.reject();
    }
    TSelectByDocLinks dlg;
    dlg.SetFiles(Links);
    dlg.show();
    EXPECT_EQ(dlg.SiteTree->CheckState(NodeOf(dlg.SiteTree, u("A"))), csUncheckedNormal);
    EXPECT_EQ(dlg.SiteTree->CheckState(NodeOf(dlg.SiteTree, u("B'x"))), csCheckedNormal);
    EXPECT_TRUE(dlg.UnexistChk->isChecked());
    // The tree has to be disabled by the restored choice as well, not only when the user clicks
    // it.
    EXPECT_FALSE(dlg.SiteTree->isEnabled());
}

} // namespace selectbydocumentstest
