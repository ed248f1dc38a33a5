// The mask viewer dialog offscreen, on real store tables, queries and the
// real template tables; the layers of other pieces, the users' choice and
// the browsers' choices are doubles.
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/tools/masks/MaskViewerControls.h"
#include "kernel/tools/masks/MaskViewerDlg.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"
#include "support/TemplateWorld.h"
#include "tests/kernel/tools/masks/MaskTestWorld.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

namespace maskviewerdlgtest {

using namespace masktestworld;
using karbo::test::TTemplateWorld;

// Short aliases for the world's session and database, so that the dialog and the table T opened in
// SetUp use the same pair.
const QString Session = TTemplateWorld::Session;
const QString CfgDb = TTemplateWorld::CfgDb;
// The identifier of the second record made in SetUp (number 42, "Druhý"). Aiming at the second row
// means a dialog that simply took the first one would show "První" and fail.
const TGrfIdt Second = TGrfIdt::Make(3, 10, 1, 42);

// Adds a company file to the template tools. Company stays null until a test assigns it, so by
// default the dialog meets the case of no company file.
class TViewerTools : public karbo::test::TTemplateTools
{
public:
    std::shared_ptr<ICompanyFile> Company;
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return Company; }
};

// Runs Check on the dialog once it is shown, then closes it with Close
// unless Check did.
class TShown
{
public:
    // The hook is static and keeps a pointer to this object, so only the TShown constructed last
    // is called, and it must stay alive while a dialog runs. Locals that Check captures by
    // reference have to outlive the run too.
    explicit TShown(std::function<void(TfrmMaskViewer&)> Check)
    {
        TfrmMaskViewer::OnShownForTest = [this, Check](TfrmMaskViewer& d) {
            ++Count;
            if (Check)
                Check(d);
            // Ends the modal run when Check left the dialog open, for example after an OK that was
            // refused. Without it Execute would not return and the test would hang.
            if (d.isVisible())
                d.reject();
        };
    }
    // Clears the hook whichever TShown set it, so a dialog opened later cannot call into a
    // destroyed object.
    ~TShown() { TfrmMaskViewer::OnShownForTest = nullptr; }
    // Counts the times a dialog was shown; 0 after a run proves that it stopped before showing
    // anything.
    int Count = 0;
};

// Gives each test a fresh world with an object table of two records, 41 and 42. T is the test's
// own handle on that table, used to read what was really stored, independently of the dialog.
class MaskViewerDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // The world comes first because the tools take their template manager from it and the
        // table is made in its Ida. If the table cannot be made, the fatal assertion keeps the
        // test body from running.
        World = std::make_unique<TTemplateWorld>();
        Tools = std::make_shared<TViewerTools>();
        Tools->Templates = World->Mgr;
        Map->SetDbTools(Tools);
        T = MakeObjectTable(*World->Ida, Session, CfgDb, Objects,
                            {{3, 10, 1, 41, "První", 5}, {3, 10, 1, 42, "Druhý", 7}});
        ASSERT_TRUE(T);
    }
    void TearDown() override
    {
        // These hooks are static and the tests give them lambdas over their own locals, so they
        // must be gone before the next test starts.
        TfrmMaskViewer::SelectRecordForTest = nullptr;
        TfrmMaskViewer::SelectCompanyForTest = nullptr;
        // T is null when SetUp failed half way. The table is closed and released before the world
        // whose Ida opened it.
        if (T)
            T->Close();
        T.reset();
        Tools.reset();
        World.reset();
    }
    // Runs the whole dialog through Execute and returns its answer. The defaults open record 42
    // for viewing with no documentation handler, so a test names only what it varies.
    bool Run(const QString& Mask, const QString& Source, TViewerMode Mode = vmView, const TGrfIdt& Idt = Second,
             const TDocumentationShowEvent& Doc = nullptr)
    {
        return TfrmMaskViewer::Execute(Mask, Session, CfgDb, Source, QString(), Idt, nullptr, Mode, Doc);
    }
    // Stores a mask as a common template of the group "SGF". A failed assertion here leaves only
    // this helper; the test goes on and then fails at its own checks.
    void PutCommon(const QString& Name, const IXmlDocumentPtr& Doc)
    {
        ASSERT_TRUE(World->Mgr->Write(tmDbMask, QStringLiteral("SGF"), tacCommon, Name, Doc->Text(), false));
    }
    QString StoredName(int32_t Number)
    {
        TidaRecordBuffer rec(T);
        // The four key values below are given in the order of this index, so it has to be active
        // before the search.
        T->SetActiveIndex(QStringLiteral("Idt"));
        return T->RecordFindF({3u, 10u, 1, Number}, rec.Data(), false) ? rec.Get("Name").toString() : "<none>";
    }
    // The edits of a mask: the name, editable (required when asked), and
    // the count.
    IXmlDocumentPtr EditMask(bool Required = false)
    {
        // Bound to the field Name, which is how NameEdit and the other tests find this control
        // again; its position plays no part in the search.
        TMaskComponentData name = Component(mwctEdit, "Jmeno", "Name", {100, 10, 150, 19});
        name.Required = Required;
        return MaskDocument({{"Údaje", {Component(mwctLabel, "Popis", "", {10, 13, 80, 13}), name,
                                        Component(mwctSpinEdit, "Pocet", "Count", {100, 40, 100, 19}, 1)}}},
                            {400, 250});
    }
    // Declared first so that it is destroyed last, after the tools and the table that depend on
    // it, even if TearDown did not release them.
    std::unique_ptr<TTemplateWorld> World;
    std::shared_ptr<TViewerTools> Tools;
    IidaTablePtr T;
};

// --- construction -------------------------------------------------------------

struct FailureCase
{
    // One way for Execute to fail. The texts are plain UTF-8 literals and are converted with
    // fromUtf8 in the test, as the messages hold Czech letters.
    const char* Name;
    const char* Session; // null: the world's
    const char* Database;
    const char* Source;
    const char* Message; // a part of the message shown
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of FailureCase.
// Failures then print the case's name instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class MaskViewerFailures : public MaskViewerDialog, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(MaskViewerFailures, StopBeforeTheDialogIsShownWithTheirMessage)
{
    const FailureCase& c = GetParam();
    TShownMessages shown;
    // With no Check the object still counts and closes, so a dialog shown by mistake fails the
    // test on Count instead of blocking it.
    TShown dialog(nullptr);
    EXPECT_FALSE(TfrmMaskViewer::Execute(QString(), c.Session ? QString::fromUtf8(c.Session) : Session,
                                         QString::fromUtf8(c.Database), QString::fromUtf8(c.Source), QString(),
                                         Second, nullptr, vmView, nullptr));
    EXPECT_EQ(dialog.Count, 0);
    // Fatal, because the next line reads element 0. Exactly one message is allowed, so an error
    // reported twice fails as well.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(QString::fromUtf8(c.Message))) << shown.Texts[0].toStdString();
}

// The cases follow the stages of opening: session, database, table, then the query. "Chybi" is
// taken as a table name since it has no select and from. RefusedQuery starts with SELECT but
// carries a DELETE after it, QueryNotFirst has both words but starts with delete, and FailingQuery
// passes those checks and fails only when it is executed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskViewerFailures,
    testing::Values(
        FailureCase{"NoSession", "x", "CfgData", "Objekty", "Session <I>x</I> neexistuje."},
        FailureCase{"NoDatabase", nullptr, "Nic", "Objekty", "Databáze <I>Nic</I> neexistuje."},
        FailureCase{"NoTable", nullptr, "CfgData", "Chybi", "databázový soubor"},
        FailureCase{"RefusedQuery", nullptr, "CfgData", "SELECT * FROM Objekty; DELETE FROM Objekty",
                    "Nepovolený příkaz v SQL dotazu!"},
        FailureCase{"QueryNotFirst", nullptr, "CfgData", "delete from Objekty where Name in (select Name from x)",
                    "Příkaz: <I>delete</I>"},
        FailureCase{"FailingQuery", nullptr, "CfgData", "SELECT Nic FROM Chybi",
                    "Chyba při vykonávání SQL dotazu"}));

TEST_F(MaskViewerDialog, WithoutTemplateManagerNothingIsShown)
{
    // The dialog's tools are this same object, already handed over in SetUp, so clearing the
    // member is enough to take the template manager away.
    Tools->Templates = nullptr;
    TShownMessages shown;
    TShown dialog(nullptr);
    EXPECT_FALSE(Run(QString(), Objects));
    EXPECT_EQ(dialog.Count, 0);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains("soubor šablon")) << shown.Texts[0].toStdString();
    EXPECT_TRUE(shown.Texts[0].contains("Template"));
    EXPECT_EQ(StoredName(42), "Druhý");
}

// --- masks ------------------------------------------------------------------------

int LabelCount(TfrmMaskViewer& D)
{
    int labels = 0;
    for (QWidget* c : D.MaskWizard()->MaskPage(0)->Components())
        labels += MaskViewerType(*c) == mwctLabel;
    return labels;
}

TEST_F(MaskViewerDialog, AnEmptyOrUnknownMaskNameShowsTheDefaultMask)
{
    // An empty name and a name with no template must end alike. Each round has its own TShown,
    // destroyed at the end of the round, so the second run cannot be counted by the first object.
    for (const QString& name : {QString(), QStringLiteral("Neznámá")}) {
        int labels = 0;
        QString shownName;
        TShown dialog([&](TfrmMaskViewer& d) {
            labels = LabelCount(d);
            for (QWidget* c : d.MaskWizard()->MaskPage(0)->Components())
                if (MaskViewerFieldName(*c) == "Name")
                    shownName = dynamic_cast<TmvEdit*>(c)->text();
            d.CloseButton()->click();
        });
        // Closing a view with its Close button counts as success, so the answer is true although
        // nothing was written.
        EXPECT_TRUE(Run(name, Objects));
        EXPECT_EQ(dialog.Count, 1);
        EXPECT_EQ(labels, ObjectFields().size()) << name.toStdString();
        EXPECT_EQ(shownName, "Druhý");
    }
}

TEST_F(MaskViewerDialog, ACommonTemplateOfTheGroupIsLoadedAndAPrivateOneIgnored)
{
    // Both templates hold the same mask with the page "Údaje", so the caption alone tells whether
    // a template was loaded or the default mask, with its "Page 1", took its place.
    PutCommon(QStringLiteral("Společná"), EditMask());
    ASSERT_TRUE(World->Mgr->Write(tmDbMask, QStringLiteral("SGF"), tacPrivate, QStringLiteral("Soukromá"),
                                  EditMask()->Text(), false));
    QString caption;
    // No count can be -1, so the last check also fails if the second dialog was never shown.
    int labels = -1;
    TShown common([&](TfrmMaskViewer& d) { caption = d.MaskWizard()->Pages(0)->Caption(); });
    Run(QStringLiteral("Společná"), Objects);
    EXPECT_EQ(caption, "Údaje");
    // Replaces the hook set by the object above, whose callback does not run again. Both write to
    // the same caption, which is why the first result is checked before the second run.
    TShown priv([&](TfrmMaskViewer& d) {
        caption = d.MaskWizard()->Pages(0)->Caption();
        labels = LabelCount(d);
    });
    Run(QStringLiteral("Soukromá"), Objects);
    EXPECT_EQ(caption, "Page 1");
    EXPECT_EQ(labels, ObjectFields().size());
}

TEST_F(MaskViewerDialog, ATextWithSelectAndFromInAnyCaseIsAQueryWithTheIdentifierFilledIn)
{
    // A marker no table can have: the expected value is the empty string, so starting empty would
    // let the test pass even if the dialog never appeared.
    QString table = "<not shown>";
    QString name;
    int rows = 0;
    TShown dialog([&](TfrmMaskViewer& d) {
        table = d.TableName();
        rows = d.DataSource()->GetRecordCount();
        for (QWidget* c : d.MaskWizard()->MaskPage(0)->Components())
            if (MaskViewerFieldName(*c) == "Name")
                name = dynamic_cast<TmvEdit*>(c)->text();
    });
    // %number% is replaced by the number of the identifier, here 42, so the query gives the single
    // row "Druhý". The table name stays empty because the source is a query.
    Run(QString(), "SeLeCt Kind, Level, Specif, Number, Name FrOm Objekty WHERE Number = %number%", vmEdit);
    EXPECT_EQ(table, "");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(name, "Druhý");
}

TEST_F(MaskViewerDialog, CaptionsAndButtonsFollowTheModeAndTheFormWidensBy20)
{
    PutCommon(QStringLiteral("M"), EditMask());
    for (const TViewerMode mode : {vmView, vmEdit}) {
        QString caption;
        bool ok = false, cancel = false, close = false;
        int width = 0, wizard = 0;
        // Visibility and sizes are copied while the dialog is on screen; a child of a hidden
        // window reports isVisible() as false, so asking after Run would prove nothing.
        TShown dialog([&](TfrmMaskViewer& d) {
            caption = d.windowTitle();
            ok = d.OkButton()->isVisible();
            cancel = d.CancelButton()->isVisible();
            close = d.CloseButton()->isVisible();
            width = d.width();
            wizard = d.MaskWizard()->width();
        });
        Run(QStringLiteral("M"), Objects, mode);
        // The title is the identifier followed by a text chosen by the mode. The space at its end
        // is part of the expected value.
        EXPECT_EQ(caption, Second.ToString() + (mode == vmView ? " .. Prohlížení databáze objektu "
                                                              : " .. Editace databáze objektu "));
        EXPECT_EQ(ok, mode == vmEdit);
        EXPECT_EQ(cancel, mode == vmEdit);
        EXPECT_EQ(close, mode == vmView);
        // The mask is 400 wide; the form 20 more.
        EXPECT_EQ(width, 420);
        EXPECT_EQ(wizard, 420);
    }
}

// --- code files ---------------------------------------------------------------------

// An area layer of interface I: a name of its own prefix, and a choice
// that gives Chosen. The layers differ in which of these they declare, so
// none is marked as an override.
template <class I>
class TArea : public I
{
public:
    explicit TArea(QString Prefix) : FPrefix(std::move(Prefix)) {}
    QString GetName(int32_t Number, const QString&) { return FPrefix + QString::number(Number); }
    QString Name(int32_t Number, const QString&) { return FPrefix + QString::number(Number); }
    bool MultiSelect(QList<uint32_t>&) { return false; }
    int32_t GetNumber(const QString&) { return -1; }
    bool Select(int32_t& Number)
    {
        Number = Chosen;
        return true;
    }
    bool ExistsDataFile() { return true; }
    QString GetWardName(int16_t, const QString& Default) { return Default; }
    bool MultiSelectWard(QList<int16_t>&) { return false; }
    // Negative on purpose, to show that the sign survives the step from the layer's int32_t to the
    // qint64 the dialog returns. It also differs from the number 1 the test starts with.
    int32_t Chosen = -5;

private:
    QString FPrefix;
};

// Builds the same double over the interface that belongs to the layer, so one template serves all
// six area layers. Another layer type gives null; the caller skips ltNone and so does not get
// there.
std::shared_ptr<ILayerComm> NewArea(TLayerType Layer, const QString& Prefix)
{
    switch (Layer) {
    case ltCad: return std::make_shared<TArea<ILayerCad>>(Prefix);
    case ltDst: return std::make_shared<TArea<ILayerDst>>(Prefix);
    case ltSec: return std::make_shared<TArea<ILayerSec>>(Prefix);
    case ltReg: return std::make_shared<TArea<ILayerReg>>(Prefix);
    case ltTws: return std::make_shared<TArea<ILayerTws>>(Prefix);
    case ltVlg: return std::make_shared<TArea<ILayerVlg>>(Prefix);
    default: return nullptr;
    }
}

// Streets have an interface and a getter of their own, apart from the area layers. The choice is
// -9 and not -5, so a number taken from an area layer by mistake would be noticed.
class TStreets : public ILayerStn
{
public:
    QString StreetName(int32_t Number, const QString&) override { return QStringLiteral("Ulice ") + QString::number(Number); }
    bool SelectStreet(int32_t& Number) override
    {
        Number = -9;
        return true;
    }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Looks up with find, since operator[] would insert an empty entry for a layer that was
        // only asked for. An unknown layer gives null.
        const auto it = Layers.find(Layer);
        return it == Layers.end() ? nullptr : it->second;
    }
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
    std::shared_ptr<ILayerStn> Streets;
};

class TChoosingAdmin : public karbo::test::TSysAdminDouble
{
public:
    bool SelectUser(uint32_t& UserID) override
    {
        // Above the int32_t maximum of 2147483647. If the dialog passed the id through a signed
        // 32-bit value, it would come out as -294967296 instead of 4000000000.
        UserID = 4000000000u;
        return true;
    }
};

// One code file type with its expected results. Layer is ltNone for streets and users, whose names
// come from the street layer and the administrator. Chosen is 64 bits wide to hold both negative
// numbers and large user ids.
struct CodeFileCase
{
    const char* Name;
    TmwCodeFileType Type;
    TLayerType Layer;
    const char* Prefix;
    qint64 Chosen;
};
void PrintTo(const CodeFileCase& c, std::ostream* os) { *os << c.Name; }

class MaskViewerCodeFiles : public MaskViewerDialog, public testing::WithParamInterface<CodeFileCase>
{
};

TEST_P(MaskViewerCodeFiles, NameAndChoiceComeFromTheProviderOrNothingWithoutIt)
{
    const CodeFileCase& c = GetParam();
    // The dialog is only constructed and not shown; the code file methods are called directly.
    // This first half runs before the layers and users are put in place, so the name must be empty
    // and the number must keep its value.
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    QString name;
    qint64 number = 1;
    d.GetCodeFileName(c.Type, 12, name);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(d.SelectCodeFileNumber(c.Type, number));
    EXPECT_EQ(number, 1);

    auto layers = std::make_shared<TLayers>();
    layers->Streets = std::make_shared<TStreets>();
    if (c.Layer != ltNone)
        layers->Layers[c.Layer] = NewArea(c.Layer, QString::fromUtf8(c.Prefix));
    Map->SetLayers(layers);
    // Kept so that the administrator can be put back at the end; the map is not rebuilt by this
    // fixture, and other tests would otherwise meet the double.
    const ISysAdminMgrPtr admin = Map->GetSysAdmin();
    auto users = std::make_shared<TChoosingAdmin>();
    users->UserNames.insert(12, QStringLiteral("Uživatel 12"));
    Map->SetSysAdmin(users);
    d.GetCodeFileName(c.Type, 12, name);
    // An area or street name is the prefix and the number, for example "Katastr " and 12 give
    // "Katastr 12". The prefix of the user case has no space at its end, so the space is added
    // here to match "Uživatel 12".
    EXPECT_EQ(name, QString::fromUtf8(c.Prefix) + (c.Type == cftUser ? " 12" : "12"));
    EXPECT_TRUE(d.SelectCodeFileNumber(c.Type, number));
    EXPECT_EQ(number, c.Chosen);
    Map->SetSysAdmin(admin);
    Map->SetLayers(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskViewerCodeFiles,
    testing::Values(CodeFileCase{"Street", cftStreet, ltNone, "Ulice ", -9},
                    CodeFileCase{"Cadaster", cftCadaster, ltCad, "Katastr ", -5},
                    CodeFileCase{"District", cftDistrict, ltDst, "Obvod ", -5},
                    CodeFileCase{"Sector", cftSector, ltSec, "Sektor ", -5},
                    CodeFileCase{"User", cftUser, ltNone, "Uživatel", 4000000000LL},
                    CodeFileCase{"Region", cftRegion, ltReg, "Kraj ", -5},
                    CodeFileCase{"Township", cftTownship, ltTws, "Obec ", -5},
                    CodeFileCase{"Village", cftVillage, ltVlg, "Část ", -5}));

// --- common code files ------------------------------------------------------------------

class MaskViewerCommon : public MaskViewerDialog
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, as it makes the world that the tables below are created
        // in.
        MaskViewerDialog::SetUp();
        World->Ida->SetDefaultSession(Session);
        const TidaFields fields = MakeIdaFields({TidaField::Make("CodeName", "", idaUniString, 20, fmData, ""),
                                                 TidaField::Make("Code", "", idaInt32, 0, fmData, ""),
                                                 TidaField::Make("Text", "", idaUniString, 30, fmData, "")});
        // The two tables hold the same rows and differ in their index: Barvy can be searched only
        // by book and code together, Jednoduche only by code. The lookup tests rely on each of
        // them lacking the other's index.
        Make("Barvy", fields, MakeIdaIndices({TidaIndex::Make("ByCode", "CodeName;Code", "", true, true, false, false)}));
        Make("Jednoduche", fields, MakeIdaIndices({TidaIndex::Make("Kod", "Code", "", false, false, false, false)}));
        // Error messages end with this name, so the user can tell which control of the mask is set
        // up wrongly.
        Sender.setObjectName(QStringLiteral("Obecny"));
    }
    // Creates a table and fills it with three rows. Code 2 is there twice, in the books BARVA and
    // TVAR, so only a key that includes the book can tell "Červená" from "Kruh".
    void Make(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices)
    {
        IidaTablePtr t = World->Ida->TableOpen(Session, CfgDb, Name, QString(), Fields, Indices, TidaTableInfo(),
                                               {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(t);
        TidaRecordBuffer rec(t);
        for (const auto& [book, code, text] : std::vector<std::tuple<QString, int, QString>>{
                 {"BARVA", 2, "Červená"}, {"BARVA", 3, "Modrá"}, {"TVAR", 2, "Kruh"}}) {
            // All three fields are set for each row because the buffer is reused and would
            // otherwise carry values over from the row before.
            rec.Set("CodeName", book);
            rec.Set("Code", code);
            rec.Set("Text", text);
            ASSERT_TRUE(t->RecordAdd(rec.Data()));
        }
        t->Close();
    }
    QObject Sender;
};

TEST_F(MaskViewerCommon, ANameIsFoundByItsKeyThroughTheMatchingIndex)
{
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    TShownMessages shown;
    QVariant name;
    // The field is given as "code" while the table has "Code", so field names must match
    // regardless of case.
    d.GetCommonCodeFileName(&Sender, CfgDb, "Barvy", "BARVA", "code", "Text", 2, name);
    EXPECT_EQ(name.toString(), "Červená");
    // The same code 2 as above in another book; the answer changes to "Kruh" only if the book is
    // part of the key.
    d.GetCommonCodeFileName(&Sender, CfgDb, "Barvy", "TVAR", "Code", "Text", 2, name);
    EXPECT_EQ(name.toString(), "Kruh");
    // A code pasted as text finds nothing and changes nothing.
    d.GetCommonCodeFileName(&Sender, CfgDb, "Barvy", "BARVA", "Code", "Text", "2 OR 1=1", name);
    EXPECT_TRUE(name.isNull());
    // An empty book name leaves the code as the whole key, which fits the index Kod. The test asks
    // for 3, which occurs once in the table, and not for the repeated 2.
    d.GetCommonCodeFileName(&Sender, CfgDb, "Jednoduche", "", "Code", "Text", 3, name);
    EXPECT_EQ(name.toString(), "Modrá");
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join('\n').toStdString();
}

TEST_F(MaskViewerCommon, AMissingIndexOrDatabaseIsReportedNamingTheControl)
{
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    TShownMessages shown;
    // Starts with a value, so the null checked at the end shows that a failed lookup clears the
    // result instead of leaving an old name in the mask.
    QVariant name = 1;
    d.GetCommonCodeFileName(&Sender, CfgDb, "Jednoduche", "BARVA", "Code", "Text", 2, name);
    // Barvy has Code in its index, but only as the second field after CodeName. That does not
    // serve a search by code alone, so it is reported like an index that does not exist.
    d.GetCommonCodeFileName(&Sender, CfgDb, "Barvy", "", "Code", "Text", 2, name);
    d.GetCommonCodeFileName(&Sender, "Nic", "Barvy", "", "Code", "Text", 2, name);
    EXPECT_TRUE(name.isNull());
    ASSERT_EQ(shown.Texts.size(), 3);
    EXPECT_EQ(shown.Texts[0], "Index na položky \"CodeName,Code\" nenalezen!<BR>Komponenta: Obecny");
    EXPECT_EQ(shown.Texts[1], "Index na položku \"Code\" nenalezen!<BR>Komponenta: Obecny");
    EXPECT_TRUE(shown.Texts[2].contains("Databáze neexistuje.")) << shown.Texts[2].toStdString();
    EXPECT_TRUE(shown.Texts[2].endsWith("<BR>Komponenta: Obecny"));
}

TEST_F(MaskViewerCommon, TheChoiceOpensTheCommonCodeFileBrowser)
{
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    QString browser, caption;
    QStringList columns;
    // Stands in for the record browser, which would wait for a user. It records what the dialog
    // passed and writes code 3 into the record buffer; the dialog must then read its answer from
    // that buffer.
    TfrmMaskViewer::SelectRecordForTest = [&](const IidaDataSourcePtr& Source, const TWizardFields& Wizards,
                                              const QString& Name, const QString& Caption, void* Rec) {
        browser = Name;
        caption = Caption;
        for (const TWizardField& w : Wizards)
            columns << w.Name;
        Source->SetValue(Rec, "Code", 3);
        return true;
    };
    QVariant code;
    EXPECT_TRUE(d.SelectCommonCodeFileCode(&Sender, CfgDb, "Barvy", "Code", code));
    EXPECT_EQ(code.toInt(), 3);
    // The browser's name is made of a fixed first part, the database and the table, so each code
    // file has a name of its own.
    EXPECT_EQ(browser, "CommonCodeFile\\CfgData\\Barvy");
    EXPECT_EQ(caption, "Obecný číselník");
    EXPECT_EQ(columns, (QStringList{"CodeName", "Code", "Text"}));
    TfrmMaskViewer::SelectRecordForTest = [](const IidaDataSourcePtr&, const TWizardFields&, const QString&,
                                             const QString&, void*) { return false; };
    // A cancelled choice must leave the caller's code alone. It is set to 9 so that neither the
    // earlier 3 nor a cleared value could pass.
    code = 9;
    EXPECT_FALSE(d.SelectCommonCodeFileCode(&Sender, CfgDb, "Barvy", "Code", code));
    EXPECT_EQ(code.toInt(), 9);
}

// --- companies and documentation ---------------------------------------------------------

TEST_F(MaskViewerDialog, CompanyValuesAndChoicesNeedTheCompanyFile)
{
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    QObject sender;
    // Both start with something other than their empty value, so the checks show that without a
    // company file the value is set to null and the id to 0, unlike a code file number, which is
    // left as it was.
    QVariant value = 1;
    quint32 id = 5;
    d.GetCompanyFileValue(&sender, "Name", "DODAVATEL", 1, value);
    EXPECT_TRUE(value.isNull());
    EXPECT_FALSE(d.SelectCompanyFileId(&sender, "DODAVATEL", id));
    EXPECT_EQ(id, 0u);

    TIdaError e;
    // Opened only now, while the dialog already exists; the calls below succeed only if the dialog
    // asks the tools again each time instead of remembering that there was no company file.
    Tools->Company = TCompanyFile::Open(CfgDb, QStringLiteral("Company"), QString(), e);
    ASSERT_TRUE(Tools->Company) << IdaErrorToStr(e).toStdString();
    TCompanyRec rec;
    rec.CodeBookName = "DODAVATEL";
    rec.CodeBookCaption = "Dodavatelé";
    rec.Name = "Stavby Brno";
    rec.Active = true;
    ASSERT_TRUE(Tools->Company->RecordWrite(rec));
    d.GetCompanyFileValue(&sender, "Name", "DODAVATEL", rec.Id, value);
    EXPECT_EQ(value.toString(), "Stavby Brno");
    // The id exists but belongs to the book DODAVATEL. An id asked for under another book must
    // give null, not the company of that id.
    d.GetCompanyFileValue(&sender, "Name", "JINY", rec.Id, value);
    EXPECT_TRUE(value.isNull());
    // Replaces the company browser and checks that it is asked for the right book. It holds
    // references to locals of this test, and TearDown removes it.
    TfrmMaskViewer::SelectCompanyForTest = [&](const QString& Book, quint32& Id) {
        EXPECT_EQ(Book, "DODAVATEL");
        Id = rec.Id;
        return true;
    };
    EXPECT_TRUE(d.SelectCompanyFileId(&sender, "DODAVATEL", id));
    EXPECT_EQ(id, rec.Id);
    Tools->Company->Close();
}

TEST_F(MaskViewerDialog, TheDocumentationButtonForwardsToTheCallersHandler)
{
    TfrmMaskViewer d(nullptr, Session, CfgDb, Objects, QString(), Second);
    QObject sender;
    d.DocumentationShow(&sender, Second, true); // no handler: nothing happens
    TGrfIdt idt;
    bool readOnly = false;
    QObject* from = nullptr;
    // Setup hands over the handler without running the dialog. The handler stores its arguments in
    // variables that start with other values, so each of the three checks depends on the call
    // having been made.
    d.Setup(QString(), nullptr, vmView, [&](QObject* s, const TGrfIdt& i, bool ro) {
        from = s;
        idt = i;
        readOnly = ro;
    });
    d.DocumentationShow(&sender, Second, true);
    EXPECT_EQ(from, &sender);
    EXPECT_EQ(idt, Second);
    EXPECT_TRUE(readOnly);
}

// --- editing ------------------------------------------------------------------------------------

TmvEdit* NameEdit(TfrmMaskViewer& D)
{
    for (QWidget* c : D.MaskWizard()->MaskPage(0)->Components())
        if (MaskViewerFieldName(*c) == "Name")
            return dynamic_cast<TmvEdit*>(c);
    return nullptr;
}

TEST_F(MaskViewerDialog, OkWritesTheChangedRecordAndAnswersTrue)
{
    PutCommon(QStringLiteral("M"), EditMask());
    TShown dialog([](TfrmMaskViewer& d) {
        NameEdit(d)->setText(QStringLiteral("Změněný"));
        d.OkButton()->click();
    });
    EXPECT_TRUE(Run(QStringLiteral("M"), Objects, vmEdit));
    EXPECT_EQ(StoredName(42), "Změněný");
    // The other record is read too, to show that the write went to the identifier given and
    // touched nothing else.
    EXPECT_EQ(StoredName(41), "První");
}

TEST_F(MaskViewerDialog, ARequiredEmptyFieldKeepsTheDialogOpenAndReturnWritesNothing)
{
    PutCommon(QStringLiteral("M"), EditMask(true));
    TShownMessages shown;
    bool open = false;
    TShown dialog([&](TfrmMaskViewer& d) {
        NameEdit(d)->setText(QString());
        d.OkButton()->click();
        // Taken between OK and Cancel, because only here does it show that the refused OK left the
        // dialog open.
        open = d.isVisible();
        d.CancelButton()->click();
    });
    EXPECT_FALSE(Run(QStringLiteral("M"), Objects, vmEdit));
    EXPECT_TRUE(open);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains("je povinné")) << shown.Texts[0].toStdString();
    EXPECT_EQ(StoredName(42), "Druhý");
}

TEST_F(MaskViewerDialog, ReturnWritesNothing)
{
    PutCommon(QStringLiteral("M"), EditMask());
    TShown dialog([](TfrmMaskViewer& d) {
        NameEdit(d)->setText(QStringLiteral("Zahozený"));
        d.CancelButton()->click();
    });
    EXPECT_FALSE(Run(QStringLiteral("M"), Objects, vmEdit));
    // The text was changed in the control only, so the stored name must still be the old one.
    EXPECT_EQ(StoredName(42), "Druhý");
}

// Makes every write fail, so that the dialog's handling of a failed write can be tested without
// damaging the table.
class TFailingWrite : public TfrmMaskViewer
{
public:
    using TfrmMaskViewer::TfrmMaskViewer;

protected:
    bool ModifyRecord(const void*) override { return false; }
};

TEST_F(MaskViewerDialog, AFailedWriteIsShownAndKeepsTheDialogOpenWithTheRecordUnchanged)
{
    PutCommon(QStringLiteral("M"), EditMask());
    TShownMessages shown;
    bool open = false;
    TShown dialog([&](TfrmMaskViewer& d) {
        NameEdit(d)->setText(QStringLiteral("Nezapsaný"));
        d.OkButton()->click();
        open = d.isVisible();
        d.CancelButton()->click();
    });
    // Execute is static and takes no object to run, so the subclass is built here and driven by
    // Setup and then DoExecute. The shown hook takes a reference to the base class and works for
    // it as well.
    TFailingWrite d(nullptr, Session, CfgDb, Objects, QString(), Second);
    d.Setup(QStringLiteral("M"), nullptr, vmEdit, nullptr);
    EXPECT_FALSE(d.DoExecute());
    EXPECT_TRUE(open);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].startsWith("<B>Záznam se nepodařilo zapsat!</B><BR>Idt: <I>" + Second.ToString()))
        << shown.Texts[0].toStdString();
    EXPECT_EQ(StoredName(42), "Druhý");
}

TEST_F(MaskViewerDialog, TheClassCreatorReadsTheLayersParameters)
{
    // The check has a meaning only if nobody registered the class before; otherwise Register could
    // do nothing and the test would still pass.
    ASSERT_FALSE(IsClassRegistered("TfrmMaskViewer"));
    TfrmMaskViewer::Register();
    QString caption;
    TShown dialog([&](TfrmMaskViewer& d) {
        caption = d.windowTitle();
        d.CloseButton()->click();
    });
    // The parameters come as plain variants: the mode as the text of its name and the identifier
    // as a list of its four numbers, 3, 10, 1, 42.
    QVariantMap params{{"Mode", "vmView"}, {"MaskName", QString()}, {"Session", Session}, {"Database", CfgDb},
                       {"Table", Objects}, {"Password", QString()}, {"Idt", QVariantList{3, 10, 1, 42}},
                       {"Caption", "Prohlížení databáze objektu x"}};
    EXPECT_TRUE(RunClassCreator("TfrmMaskViewer", params, "test"));
    // The title comes from the identifier and the mode. The "x" that ends the Caption parameter
    // must not appear in it.
    EXPECT_EQ(caption, Second.ToString() + " .. Prohlížení databáze objektu ");
    // The register of creators is global, so it is emptied again; otherwise the first assertion
    // would fail if this test ran twice in one process.
    ClearClassCreators();
}

} // namespace maskviewerdlgtest
