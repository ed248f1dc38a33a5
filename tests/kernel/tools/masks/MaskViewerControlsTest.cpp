/*
 * Tests of the controls that show and edit one record's fields on a mask page: how they take their
 * settings from XML, load a value, check it and write it back. Most cases follow one path:
 * component settings become an element, the element configures a control on a QWidget page, and
 * LoadValue or SaveValue moves data between that control and a raw record buffer. The fixture owns
 * the store, the table, the buffer and the page, and StoreAndReload sends the buffer through the
 * table so that values are seen as the engine returns them. Settings, numeric ranges and save
 * checks run as parameterised tables; lookups, pictures, tab order and read-only handling have
 * tests of their own.
 */
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "kernel/tools/masks/MaskViewerControls.h"
#include "support/ShownMessages.h"
#include "tests/kernel/browsers/gui/CodePickerWorld.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace maskviewercontrolstest {

using codepicker_world::CodePickerWorld;

const QString Table = QStringLiteral("Nehody");

// One field of every kind a viewer control binds, with captions as a user
// gave them; the note has none, so that messages name it by its name.
const TidaFields& RecordFields()
{
    // Some fields are here for one control's sake: Kind, Level, Specif and Num are the four parts
    // of the documentation identifier, while CodeText and Codes take a code set as text and as a
    // number. Id is never given a value before the first store, so the table numbers it.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 12, fmData, "Jméno"),
        TidaField::Make("Letter", "", idaAnsiChar, 0, fmData, "Písmeno"),
        TidaField::Make("Count", "", idaByte, 0, fmData, "Počet"),
        TidaField::Make("Big", "", idaWord32, 0, fmData, "Velké"),
        TidaField::Make("Flag", "", idaBoolean, 0, fmData, "Příznak"),
        TidaField::Make("Day", "", idaDate, 0, fmData, "Datum"),
        TidaField::Make("At", "", idaTime, 0, fmData, "Čas"),
        TidaField::Make("When", "", idaDateTime, 0, fmData, "Kdy"),
        TidaField::Make("Note", "", idaUniText, 0, fmData, ""),
        TidaField::Make("Photo", "", idaPicture, 0, fmData, "Foto"),
        TidaField::Make("Street", "", idaInt64, 0, fmData, "Ulice"),
        TidaField::Make("Weather", "", idaInt64, 0, fmData, "Počasí"),
        TidaField::Make("Firm", "", idaInt64, 0, fmData, "Firma"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Úroveň"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Num", "", idaInt32, 0, fmData, "Pořadí"),
        TidaField::Make("Codes", "", idaInt64, 0, fmData, "Kódy"),
        TidaField::Make("CodeText", "", idaUniText, 0, fmData, "Kódy textem"),
    });
    return fields;
}

// Gives each component the same bounds and a bold Tahoma font. The settings tests look for exactly
// these values, so a change here has to be carried over to their expectations.
TMaskComponentData Data(TmwComponentType Type, const QString& Name, const QString& Field = {})
{
    TMaskComponentData d;
    d.Type = Type;
    d.Name = Name;
    d.Bounds = QRect(10, 20, 150, 19);
    d.FieldName = Field;
    d.HasFont = true;
    // The colour number keeps blue in its high byte and red in its low byte, so 0xFF0000 has to
    // arrive in Qt as QColor(0, 0, 255). Reading it in the usual RGB order would give red, which
    // the lookup tests reserve for codes without a name.
    d.Font = {QStringLiteral("Tahoma"), 10, true, false, false, false, 0xFF0000}; // blue
    return d;
}

// The element of one component as the mask document stores it.
IXmlNodePtr Element(const TMaskComponentData& D)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("component"));
    // The type goes in as an attribute by hand, because WriteMaskComponent is handed the element
    // and adds the settings to it.
    doc->DocumentElement()->SetAttributes(QStringLiteral("type"), QString::number(int(D.Type)));
    WriteMaskComponent(doc->DocumentElement(), D);
    return doc->DocumentElement();
}

// The same element without one of its children, read from its text.
IXmlNodePtr ElementWithout(const TMaskComponentData& D, const QString& Child)
{
    // No type attribute is written here, since the callers create the control themselves and pass
    // the element straight to its LoadFromXML.
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("component"));
    WriteMaskComponent(doc->DocumentElement(), D);
    QString text = QString::fromUtf8(MaskDocumentBytes(doc));
    // The lazy [\s\S]*? stops at the first closing tag and also crosses line breaks, so for "font"
    // the whole block from its leading white space to </font> goes. The pattern needs an opening
    // tag without attributes; a child written otherwise would stay in the text.
    text.remove(QRegularExpression(QStringLiteral("\\s*<%1>[\\s\\S]*?</%1>").arg(Child)));
    // Parsing the shortened text into a fresh document also proves that it is still well-formed
    // XML after the cut.
    IXmlDocumentPtr cut = TXmlDocument::Create(QString());
    EXPECT_TRUE(cut->LoadFromXml(text));
    return cut->DocumentElement();
}

template <class T>
T* Load(QWidget* Page, const TMaskComponentData& D, int Version = cMaskFileVersion)
{
    // The pointer cast gives null both when no control was made and when it is of another class
    // than T, so one expectation covers the two. The page is the Qt parent and deletes the
    // control, hence callers never delete the result.
    auto* c = dynamic_cast<T*>(NewMaskViewerControl(D.Type, Page));
    EXPECT_TRUE(c);
    if (c)
        c->LoadFromXML(Element(D), Version);
    return c;
}

QByteArray PngBytes(int Width, int Height)
{
    // One solid colour in a lossless format lets a test compare a drawn pixel exactly with
    // Qt::green.
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Code books and a table of records in one store; the record buffer Rec is
// what LoadData and SaveData of the page control hand the controls.
class MaskViewer : public testing::Test
{
protected:
    // The order matters: the store must be open before the code books and the table are made, and
    // the record buffer takes its size from the opened table. A failed ASSERT here skips the test
    // body, yet TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(W.Open());
        // In each row the first number is the code and the second its parent: code 10 lies under
        // code 1, while 1 and 2 are at the top with parent 0. The test of siblings relies on this
        // one nested code.
        W.Put(QStringLiteral("POCASI"), QStringLiteral("Počasí"),
              {{1, 0, 1, QStringLiteral("Jasno")}, {10, 1, 1, QStringLiteral("Slunečno")},
               {2, 0, 2, QStringLiteral("Déšť")}});
        W.Put(QStringLiteral("ZNAKY"), QStringLiteral("Znaky"),
              {{1, 0, 1, QStringLiteral("Jedna")}, {2, 0, 2, QStringLiteral("Dvě")}, {5, 0, 3, QStringLiteral("Pět")}});
        W.Put(QStringLiteral("B"), QStringLiteral("Béčko"),
              {{1, 0, 1, QStringLiteral("B1")}, {2, 0, 2, QStringLiteral("B2")}});
        static const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
        T = W.Ida->TableOpen(CodePickerWorld::Session, CodePickerWorld::Db, Table, QString(), RecordFields(), indices,
                             TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << W.Ida->GetLastErrorText().toStdString();
        // Filled with zeros, so the first Set or RecordNull meets a defined buffer and not stray
        // bytes.
        Rec.assign(size_t(T->GetRecordSize()), 0);
        Page = std::make_unique<QWidget>();
        Page->resize(600, 400);
    }
    void TearDown() override
    {
        // The controls go first, then the record is nulled while the table can still interpret it,
        // and the table is closed last. The check of T covers a SetUp that stopped before the
        // table was opened.
        Page.reset();
        if (T) {
            T->RecordNull(Rec.data());
            CloseAndNil(T);
        }
    }

    // Writes to the buffer alone; the table does not see the value until StoreAndReload.
    void Set(const char* Field, const QVariant& Value) { T->SetValue(Rec.data(), QString::fromLatin1(Field), Value); }
    QVariant Get(const char* Field) { return T->GetValue(Rec.data(), QString::fromLatin1(Field)); }
    // The buffer goes through the table: written as the only record and read back.
    void StoreAndReload()
    {
        // Clear makes the added record the only one, so First must land on it. The buffer is
        // nulled between adding and reading, so a value found afterwards comes from the table and
        // is no leftover. An ASSERT that fails here leaves this helper but not the calling test.
        ASSERT_TRUE(T->Clear());
        ASSERT_TRUE(T->RecordAdd(Rec.data()));
        T->RecordNull(Rec.data());
        ASSERT_TRUE(T->First());
        ASSERT_TRUE(T->RecordRead(Rec.data(), true));
    }
    void LoadValue(QWidget* Control) { LoadMaskViewerValue(*Control, *T, Rec.data()); }
    // Success means the control's value was accepted or the control was skipped. An accepted value
    // lands in Rec; to check that it reaches the table a test calls StoreAndReload after it.
    bool SaveValue(QWidget* Control, TMaskSaveFailure& Failure)
    {
        return SaveMaskViewerValue(*Control, *T, Rec.data(), Failure);
    }

    // Members are destroyed in reverse order, so the page would go before the buffer and the
    // table, and the world that holds the store goes last.
    CodePickerWorld W;
    IidaTablePtr T;
    std::vector<char> Rec;
    std::unique_ptr<QWidget> Page;
};

// --- settings ------------------------------------------------------------------

struct SettingsCase
{
    const char* Name;
    TMaskComponentData D;
    // Runs after the checks common to all types and looks at what is special to the one control.
    std::function<void(QWidget&)> Check;
};
// GoogleTest finds this overload by the argument's namespace and prints the case name instead of
// the raw bytes of the structure.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.Name; }

// Works on its own copy, so a case can be written as the common settings plus its few differences
// inside one table entry.
TMaskComponentData With(TMaskComponentData D, const std::function<void(TMaskComponentData&)>& Edit)
{
    Edit(D);
    return D;
}

class MaskViewerSettings : public testing::TestWithParam<SettingsCase>
{
};

TEST_P(MaskViewerSettings, EachTypeTakesWhatItsElementStores)
{
    const SettingsCase& c = GetParam();
    QWidget page;
    QWidget* control = NewMaskViewerControl(c.D.Type, &page);
    ASSERT_TRUE(control);
    // Goes through the free function and not the class's own LoadFromXML, so the test also covers
    // the dispatch from a plain QWidget to the right control class.
    LoadMaskViewerControl(*control, Element(c.D), cMaskFileVersion);
    EXPECT_EQ(MaskViewerType(*control), c.D.Type);
    EXPECT_EQ(control->property("Tag").toInt(), int(c.D.Type));
    EXPECT_EQ(control->objectName(), c.D.Name);
    EXPECT_EQ(control->pos(), c.D.Bounds.topLeft());
    EXPECT_EQ(control->width(), c.D.Bounds.width());
    // The picture is the one type exempt from the font checks, although its settings carry the
    // same font as the others.
    if (c.D.Type != mwctPicture) {
        EXPECT_EQ(control->font().family(), QStringLiteral("Tahoma"));
        EXPECT_TRUE(control->font().bold());
    }
    c.Check(*control);
}

const SettingsCase SettingsCases[] = {
    {"Label", With(Data(mwctLabel, "Label1"), [](auto& d) { d.Caption = "Ulice: "; }),
     [](QWidget& w) {
         // The cast is to a reference: a control of the wrong class throws std::bad_cast, which
         // GoogleTest reports as a failure of this case.
         auto& c = dynamic_cast<TmvLabel&>(w);
         EXPECT_EQ(c.text(), QStringLiteral("Ulice: "));
         EXPECT_EQ(c.palette().color(QPalette::WindowText), QColor(0, 0, 255));
     }},
    {"Edit", With(Data(mwctEdit, "Edit1", "Name"), [](auto& d) { d.Required = true; d.TabOrder = 3; }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvEdit&>(w);
         EXPECT_EQ(c.FieldName, QStringLiteral("Name"));
         EXPECT_TRUE(c.IndicateAsRequired());
         EXPECT_FALSE(c.ReadOnly());
         EXPECT_EQ(c.property("TabOrder").toInt(), 3);
     }},
    {"SpinEdit", With(Data(mwctSpinEdit, "SpinEdit1", "Count"), [](auto& d) { d.Decimal = 2; d.ReadOnly = true; }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvSpinEdit&>(w);
         EXPECT_EQ(c.Decimal(), 2);
         EXPECT_TRUE(c.ReadOnly());
     }},
    {"CheckBox",
     With(Data(mwctCheckBox, "CheckBox1", "Flag"),
          [](auto& d) { d.Caption = "Alkohol"; d.Layout = checkboxRight; d.ReadOnly = true; }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvCheckBox&>(w);
         EXPECT_EQ(c.text(), QStringLiteral("Alkohol"));
         EXPECT_EQ(c.Layout(), checkboxRight);
         // The box on the right is done by turning the Qt layout direction round, so both the
         // stored setting and its visible effect are checked.
         EXPECT_EQ(c.layoutDirection(), Qt::RightToLeft);
         EXPECT_TRUE(c.ReadOnly());
         EXPECT_EQ(c.FieldName, QStringLiteral("Flag"));
     }},
    {"Date", With(Data(mwctDate, "DateEdit1", "Day"), [](auto& d) { d.Required = true; }),
     [](QWidget& w) { EXPECT_TRUE(dynamic_cast<TmvDateEdit&>(w).IndicateAsRequired()); }},
    {"Time", With(Data(mwctTime, "TimeEdit1", "At"), [](auto& d) { d.Required = true; }),
     [](QWidget& w) { EXPECT_TRUE(dynamic_cast<TmvTimeEdit&>(w).Required()); }},
    {"Memo", With(Data(mwctMemo, "Memo1", "Note"), [](auto& d) { d.ReadOnly = true; }),
     [](QWidget& w) { EXPECT_TRUE(dynamic_cast<TmvMemo&>(w).ReadOnly()); }},
    {"Picture",
     With(Data(mwctPicture, "Picture1", "Photo"), [](auto& d) { d.Proportional = true; d.Transparent = true; }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvPicture&>(w);
         EXPECT_TRUE(c.Proportional);
         // Stretch was not set in the element, so it must come out false; this shows that
         // Proportional does not switch it on.
         EXPECT_FALSE(c.Stretch);
         EXPECT_EQ(c.FieldName, QStringLiteral("Photo"));
     }},
    {"CodeFile", With(Data(mwctCodeFile, "CodeFile1", "Street"), [](auto& d) { d.CodeFileType = cftUser; }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvCodeFile&>(w);
         EXPECT_EQ(c.CodeFileType, cftUser);
         EXPECT_EQ(c.RememberedFontColor(), QColor(0, 0, 255)) << "the mask's font colour is remembered";
     }},
    {"CodeBook", With(Data(mwctCodeBook, "CodeBook1", "Weather"), [](auto& d) { d.CodeBookName = "POCASI"; }),
     [](QWidget& w) { EXPECT_EQ(dynamic_cast<TmvCodeBook&>(w).CodeBookName(), QStringLiteral("POCASI")); }},
    {"CommonCodeFile",
     With(Data(mwctCommonCodeFile, "CommonCodeFile1", "Street"),
          [](auto& d) {
              d.LinkDatabaseName = "DB";
              d.LinkTableName = "Obce";
              d.LinkCodeName = "Kod";
              d.LinkFieldCode = "Id";
              d.LinkFieldName = "Nazev";
          }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvCommonCodeFile&>(w);
         // Comparing the five names as one list shows at once if two of them were read into each
         // other's place.
         EXPECT_EQ(QStringList({c.LinkDatabaseName, c.LinkTableName, c.LinkCodeName, c.LinkFieldCode, c.LinkFieldName}),
                   QStringList({"DB", "Obce", "Kod", "Id", "Nazev"}));
     }},
    {"Documentation",
     With(Data(mwctDocumentation, "Documentation1"),
          [](auto& d) {
              d.Caption = "Dokumentace";
              d.ReadOnly = true;
              d.KindFieldName = "Kind";
              d.NumberFieldName = "Num";
          }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvDocumentation&>(w);
         EXPECT_EQ(c.text(), QStringLiteral("Dokumentace"));
         EXPECT_TRUE(c.ReadOnly);
         // The two names that were not set must load as empty strings, which later stand for a
         // zero part of the identifier.
         EXPECT_EQ(QStringList({c.KindFieldName, c.LevelFieldName, c.SpecifFieldName, c.NumberFieldName}),
                   QStringList({"Kind", "", "", "Num"}));
     }},
    {"CompanyFile",
     With(Data(mwctCompanyFile, "CompanyFile1", "Firm"),
          [](auto& d) {
              d.CodeBookName = "FIRMY";
              d.LinkFieldName = "Ico";
              d.Required = true;
          }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvCompanyFile&>(w);
         EXPECT_EQ(c.CodeBookName, QStringLiteral("FIRMY"));
         EXPECT_EQ(c.LinkFieldName, QStringLiteral("Ico"));
         EXPECT_TRUE(c.IndicateAsRequired());
     }},
    {"CodeSet",
     With(Data(mwctCodeSet, "CodeSet1"),
          [](auto& d) {
              // Each entry is a code book name, "=" and a field name. The second entry holds a
              // further "=", so "B=Codes=x" must give the book B and the field "Codes=x".
              d.CodeBookLinkFields = {"ZNAKY=CodeText", "B=Codes=x"};
              d.Required = true;
          }),
     [](QWidget& w) {
         auto& c = dynamic_cast<TmvCodeSet&>(w);
         EXPECT_EQ(c.CodeBookNames().Lines(), QStringList({"ZNAKY", "B"}));
         EXPECT_EQ(c.FieldNames(), QStringList({"CodeText", "Codes=x"})) << "split at the first \"=\"";
         // Asked with a small "b" for the book stored as "B": the lookup of a field name ignores
         // case.
         EXPECT_EQ(c.GetFieldName("b"), QStringLiteral("Codes=x"));
         EXPECT_TRUE(c.Required());
     }},
};

// The names become part of the test names, so each must be unique in the table and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, MaskViewerSettings, testing::ValuesIn(SettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.Name); });

TEST(MaskViewerControls, ANameIsTakenOnlyWhenNoOtherComponentOfThePageHasIt)
{
    QWidget page;
    auto* first = Load<TmvEdit>(&page, Data(mwctEdit, "Edit1"));
    // "EDIT1" differs from the name already on the page by case alone. The control loaded first
    // keeps its name, the later one is still created but stays nameless.
    auto* second = Load<TmvEdit>(&page, Data(mwctEdit, "EDIT1"));
    auto* third = Load<TmvEdit>(&page, Data(mwctEdit, "Edit2"));
    EXPECT_EQ(first->objectName(), QStringLiteral("Edit1"));
    EXPECT_EQ(second->objectName(), QString()) << "names compare without regard to case";
    EXPECT_EQ(third->objectName(), QStringLiteral("Edit2"));
}

TEST(MaskViewerControls, AVersionOneEditWithoutFontLoadsWithTheDefaultFont)
{
    QWidget page;
    auto* edit = new TmvEdit(&page);
    // The family is read before loading and compared afterwards, so the test does not depend on
    // which default font the platform has.
    const QString family = edit->font().family();
    edit->LoadFromXML(ElementWithout(Data(mwctEdit, "Edit1", "Name"), "font"), 1);
    EXPECT_EQ(edit->font().family(), family);
    EXPECT_EQ(edit->FieldName, QStringLiteral("Name"));
}

TEST(MaskViewerControls, TheCommonCodeFileReadsItsFontAlsoInVersionOne)
{
    QWidget page;
    auto* common = new TmvCommonCodeFile(&page);
    // Version 1 with a font present: the common code file must apply it and not pass over it on
    // account of the old version.
    common->LoadFromXML(Element(Data(mwctCommonCodeFile, "C1", "Street")), 1);
    EXPECT_EQ(common->font().family(), QStringLiteral("Tahoma"));
    auto* withoutFont = new TmvCompanyFile(&page);
    // For the company file the font is mandatory even in version 1, so its absence is an error and
    // not a reason to use the default, unlike the plain edit in the test before.
    EXPECT_THROW(withoutFont->LoadFromXML(ElementWithout(Data(mwctCompanyFile, "F1", "Firm"), "font"), 1), EMsg);
}

TEST(MaskViewerControls, AVersionTwoSpinEditWithoutDecimalKeepsItsPlaces)
{
    QWidget page;
    auto* spin = new TmvSpinEdit(&page);
    TMaskComponentData d = Data(mwctSpinEdit, "SpinEdit1", "Count");
    d.Decimal = 4;
    // The settings say 4 places, but that child is cut out, so a fresh control stays at 0. The
    // second load uses version 3 with the child present and brings the 4, which proves that the
    // first result came from the missing child.
    spin->LoadFromXML(ElementWithout(d, "decimal"), 2);
    EXPECT_EQ(spin->Decimal(), 0);
    spin->LoadFromXML(Element(d), 3);
    EXPECT_EQ(spin->Decimal(), 4);
}

// Plain pages of viewer controls, written from component records.
class TViewerPages : public IMaskDocumentHolder
{
public:
    // Pages is what loading builds, Written is what saving reads. They are separate so that one
    // object can serve as both ends of a round trip: Written goes into a document and the document
    // fills Pages.
    std::vector<std::unique_ptr<QWidget>> Pages;
    std::vector<std::vector<TMaskComponentData>> Written;
    void BeginLoad() override {}
    void EndLoad() override {}
    void ClearPages() override { Pages.clear(); }
    QSize MaskSize() const override { return {400, 300}; }
    void ResizeOwnerForm(int, int) override {}
    int AddPage(const QString& Caption) override
    {
        Pages.push_back(std::make_unique<QWidget>());
        Pages.back()->setWindowTitle(Caption);
        // The index returned here is what the later calls for this page pass back as P.
        return int(Pages.size()) - 1;
    }
    void LoadComponent(int P, TmwComponentType Type, const IXmlNodePtr& E, int Version) override
    {
        QWidget* c = NewMaskViewerControl(Type, Pages[size_t(P)].get());
        ASSERT_TRUE(c);
        // The control must already be a child of the page when its settings load, because its name
        // is checked against the other components there.
        LoadMaskViewerControl(*c, E, Version);
    }
    // The tab order is rebuilt after the page is complete; it links controls that must all exist
    // by then.
    void PageLoaded(int P, const QString&) override { RebuildMaskTabOrder(*Pages[size_t(P)]); }
    void SetActivePageIndex(int) override {}
    // Counts the records to be saved and not the widgets, so it stays right while Pages is still
    // empty.
    int PageCount() const override { return int(Written.size()); }
    int ActivePageIndex() const override { return 0; }
    QString PageCaption(int P) const override { return QStringLiteral("Strana %1").arg(P + 1); }
    QString PageActiveComponentName(int) const override { return {}; }
    int ComponentCount(int P) const override { return int(Written[size_t(P)].size()); }
    TmwComponentType ComponentType(int P, int I) const override { return Written[size_t(P)][size_t(I)].Type; }
    void SaveComponent(int P, int I, const IXmlNodePtr& E) const override
    {
        WriteMaskComponent(E, Written[size_t(P)][size_t(I)]);
    }
};

// The next control of the page in the focus chain; the controls' own
// children (buttons, viewports) and what takes no focus are passed over.
QWidget* NextOnPage(QWidget* Control, QWidget& Page)
{
    // Qt's focus chain is a ring, so the walk ends at the latest when it is back at Control; a
    // page with no other focusable child therefore returns Control itself.
    QWidget* next = Control->nextInFocusChain();
    while (next && next != Control && (next->parentWidget() != &Page || !(next->focusPolicy() & Qt::TabFocus)))
        next = next->nextInFocusChain();
    return next;
}

TEST(MaskViewerControls, AMaskDocumentFillsPlainPagesInTheStoredTabOrder)
{
    TViewerPages pages;
    TMaskComponentData edit = Data(mwctEdit, "Edit1", "Name");
    edit.TabOrder = 3;
    TMaskComponentData spin = Data(mwctSpinEdit, "SpinEdit1", "Count");
    spin.TabOrder = 1;
    TMaskComponentData memo = Data(mwctMemo, "Memo1", "Note");
    memo.TabOrder = 0;
    TMaskComponentData date = Data(mwctDate, "DateEdit1", "Day");
    date.TabOrder = 2;
    // The stored order 3, 1, 0, 2 for edit, spin, memo and date differs from the order of
    // creation, so a loader that ignored TabOrder would fail the checks below.
    pages.Written = {{Data(mwctLabel, "Label1"), edit, spin, memo, date}, {Data(mwctCodeSet, "CodeSet1")}};
    // Saving is evaluated first and reads Written; loading then fills Pages of the same object
    // from the finished document.
    LoadMaskDocument(pages, SaveMaskDocument(pages));
    ASSERT_EQ(pages.Pages.size(), 2u);
    QWidget& first = *pages.Pages[0];
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Strana 1"));
    auto* e = first.findChild<TmvEdit*>(QStringLiteral("Edit1"));
    auto* s = first.findChild<TmvSpinEdit*>(QStringLiteral("SpinEdit1"));
    auto* m = first.findChild<TmvMemo*>(QStringLiteral("Memo1"));
    auto* d = first.findChild<TmvDateEdit*>(QStringLiteral("DateEdit1"));
    ASSERT_TRUE(e && s && m && d);
    ASSERT_TRUE(first.findChild<TmvLabel*>(QStringLiteral("Label1")));
    // Created edit, spin, memo, date; tabbed memo, spin, date, edit.
    EXPECT_EQ(NextOnPage(m, first), s);
    EXPECT_EQ(NextOnPage(s, first), d);
    EXPECT_EQ(NextOnPage(d, first), e);
    EXPECT_TRUE(pages.Pages[1]->findChild<TmvCodeSet*>(QStringLiteral("CodeSet1")));
}

// --- loading values -----------------------------------------------------------

TEST_F(MaskViewer, ASpinEditOnAByteFieldRefusesAFourthCharacterAndValuesOutside0To255)
{
    Set("Count", 200);
    StoreAndReload();
    auto* spin = Load<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "SpinEdit1", "Count"));
    LoadValue(spin);
    EXPECT_EQ(spin->AsInt64(), 200);
    EXPECT_TRUE(spin->AllowUserInput());
    // 255 has three digits, which gives the length limit for a byte field.
    EXPECT_EQ(spin->MaxLength(), 3);
    // The field already shows 200, three characters. Selecting them makes the typing replace them;
    // 1, 2 and 3 then fit and the 4 is refused.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("1234"));
    EXPECT_EQ(spin->text(), QStringLiteral("123"));
    // Values set by code are clamped to the range and not rejected: 300 becomes 255 and -1 becomes
    // 0.
    spin->SetValue(300);
    EXPECT_EQ(spin->AsInt64(), 255);
    spin->SetValue(-1);
    EXPECT_EQ(spin->AsInt64(), 0);
}

TEST_F(MaskViewer, AnAutoIncrementFieldMakesTheSpinEditReadOnly)
{
    // Id was left null in the buffer, so the table assigns the number, 1 for its first record.
    StoreAndReload();
    auto* spin = Load<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "SpinEdit1", "Id"));
    // The settings do not ask for read-only; the state has to come from the field type when the
    // value is loaded.
    ASSERT_FALSE(spin->ReadOnly());
    LoadValue(spin);
    EXPECT_TRUE(spin->ReadOnly());
    EXPECT_EQ(spin->AsInt64(), 1) << "the first record's number";
    TMaskSaveFailure failure;
    Set("Id", 1);
    EXPECT_TRUE(SaveValue(spin, failure)) << "a read-only control is skipped";
}

struct SpinCase
{
    const char* Name;
    TidaFieldType Type;
    // Characters including a minus sign: "-128" needs 4, "-2147483648" needs 11, and an unsigned
    // byte with "255" needs 3. The floating types have 0 here.
    int Length;
    QVariant Min, Max;
    TNumberType Number;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.Name; }

class MaskViewerSpinRanges : public testing::TestWithParam<SpinCase>
{
};

TEST_P(MaskViewerSpinRanges, TheFieldTypeGivesLengthLimitsAndNumberType)
{
    const SpinCase& c = GetParam();
    TmvSpinEdit spin;
    // Works on a control without page, table or settings; the field type alone must supply length,
    // limits and number type.
    spin.SetupForFieldType(c.Type);
    EXPECT_EQ(spin.MaxLength(), c.Length);
    EXPECT_EQ(spin.NumberType(), c.Number);
    // Compared by value, because the table mixes int, qint64 and double while the control may keep
    // its limits in another numeric type.
    EXPECT_EQ(VarCompareValue(spin.MinValue(), c.Min), 0) << spin.MinValue().toString().toStdString();
    EXPECT_EQ(VarCompareValue(spin.MaxValue(), c.Max), 0) << spin.MaxValue().toString().toStdString();
    EXPECT_EQ(spin.DisplayFormat(), ffNumber);
    EXPECT_FALSE(spin.ReadOnly());
}

// Word32 needs the 64-bit number type although the field has 32 bits, since 4294967295 is beyond a
// signed 32-bit integer. Extended is given the limits of a double.
const SpinCase SpinCases[] = {
    {"Byte", idaByte, 3, 0, 255, ntInteger},
    {"Word16", idaWord16, 5, 0, 65535, ntInteger},
    {"Word32", idaWord32, 10, 0, qint64(4294967295LL), ntInt64},
    {"Int8", idaInt8, 4, -128, 127, ntInteger},
    {"Int16", idaInt16, 6, -32768, 32767, ntInteger},
    {"Int32", idaInt32, 11, qint64(INT32_MIN), qint64(INT32_MAX), ntInteger},
    {"Int64", idaInt64, 20, qint64(INT64_MIN), qint64(INT64_MAX), ntInt64},
    {"Single", idaSingle, 0, -3.4028235e38, 3.4028235e38, ntFloat},
    {"Double", idaDouble, 0, -1.7976931348623157e308, 1.7976931348623157e308, ntFloat},
    {"Extended", idaExtended, 0, -1.7976931348623157e308, 1.7976931348623157e308, ntFloat},
};

INSTANTIATE_TEST_SUITE_P(FieldTypes, MaskViewerSpinRanges, testing::ValuesIn(SpinCases),
                         [](const testing::TestParamInfo<SpinCase>& i) { return std::string(i.param.Name); });

TEST_F(MaskViewer, AWord32ValueAboveTheSigned32BitRangeReadsBackUnchanged)
{
    // 3000000000 fits in 32 unsigned bits but is above 2147483647, so it would turn negative
    // anywhere it passed through a signed 32-bit integer.
    Set("Big", qint64(3000000000LL));
    StoreAndReload();
    auto* spin = Load<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "SpinEdit1", "Big"));
    LoadValue(spin);
    EXPECT_EQ(spin->AsInt64(), 3000000000LL);
    TMaskSaveFailure failure;
    // The buffer is set to 0 before saving, so the value found afterwards can come from the
    // control alone.
    Set("Big", 0);
    ASSERT_TRUE(SaveValue(spin, failure));
    EXPECT_EQ(Get("Big").toLongLong(), 3000000000LL) << "saving must not lose the upper half";
}

TEST_F(MaskViewer, AnEditTakesAtMostTheDeclaredSizeOfAStringAndOneCharacterOfAChar)
{
    Set("Name", QStringLiteral("Nová"));
    Set("Letter", QStringLiteral("X"));
    StoreAndReload();
    auto* name = Load<TmvEdit>(Page.get(), Data(mwctEdit, "Edit1", "Name"));
    auto* letter = Load<TmvEdit>(Page.get(), Data(mwctEdit, "Edit2", "Letter"));
    LoadValue(name);
    LoadValue(letter);
    EXPECT_EQ(name->text(), QStringLiteral("Nová"));
    EXPECT_EQ(name->MaxLength(), 12);
    name->clear();
    // Sixteen letters are typed into a field declared with size 12, so the text ends at "l", the
    // twelfth.
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(name->text(), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(letter->text(), QStringLiteral("X"));
    // The single-character field is declared with size 0, so its limit must come from the field
    // type.
    EXPECT_EQ(letter->MaxLength(), 1);
}

TEST_F(MaskViewer, EmptyFieldsShowEmptyTextZeroAnUntickedBoxAndNoDate)
{
    StoreAndReload();
    auto* edit = Load<TmvEdit>(Page.get(), Data(mwctEdit, "Edit1", "Name"));
    auto* memo = Load<TmvMemo>(Page.get(), Data(mwctMemo, "Memo1", "Note"));
    auto* spin = Load<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "SpinEdit1", "Count"));
    auto* check = Load<TmvCheckBox>(Page.get(), Data(mwctCheckBox, "CheckBox1", "Flag"));
    auto* date = Load<TmvDateEdit>(Page.get(), Data(mwctDate, "DateEdit1", "Day"));
    auto* time = Load<TmvTimeEdit>(Page.get(), Data(mwctTime, "TimeEdit1", "At"));
    auto* picture = Load<TmvPicture>(Page.get(), Data(mwctPicture, "Picture1", "Photo"));
    // The controls are given old values first; otherwise an empty control after loading would
    // prove nothing. They stand for a page moving from a filled record to an empty one.
    edit->setText("staré");
    memo->setPlainText("staré");
    spin->SetValue(9);
    check->setChecked(true);
    date->SetDate(40000);
    // Pictures and times are included, as a null value must not throw in any of these seven
    // controls.
    for (QWidget* c : std::initializer_list<QWidget*>{edit, memo, spin, check, date, time, picture})
        EXPECT_NO_THROW(LoadValue(c)) << c->objectName().toStdString();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(memo->toPlainText(), QString());
    EXPECT_EQ(spin->AsInt64(), 0);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(date->text(), QString());
    EXPECT_EQ(time->Time(), 0.0);
    EXPECT_TRUE(picture->Picture().IsEmpty());
}

TEST_F(MaskViewer, RecordValuesShowInTheirControls)
{
    Set("Flag", true);
    // The whole part of the number counts days and the fraction is the time of day, so 45000.0 is
    // a date at midnight and 0.5 in the time field is twelve hours.
    Set("Day", 45000.0); // 15.3.2023
    Set("At", 0.5);      // noon
    Set("Note", QStringLiteral("první\ndruhý"));
    StoreAndReload();
    auto* check = Load<TmvCheckBox>(Page.get(), Data(mwctCheckBox, "CheckBox1", "Flag"));
    auto* date = Load<TmvDateEdit>(Page.get(), Data(mwctDate, "DateEdit1", "Day"));
    auto* time = Load<TmvTimeEdit>(Page.get(), Data(mwctTime, "TimeEdit1", "At"));
    auto* memo = Load<TmvMemo>(Page.get(), Data(mwctMemo, "Memo1", "Note"));
    for (QWidget* c : std::initializer_list<QWidget*>{check, date, time, memo})
        LoadValue(c);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(date->text(), QStringLiteral("15.3.2023"));
    EXPECT_EQ(time->text(), QStringLiteral("12:00:00"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("první\ndruhý"));
}

TEST_F(MaskViewer, ADateAndATimeEditOverOneDateAndTimeFieldEachSaveTheirPart)
{
    // One field holds both parts, and the two controls bound to it each show their own.
    Set("When", EncodeDateTime(2023, 3, 15, 10, 30, 0, 0));
    StoreAndReload();
    auto* date = Load<TmvDateEdit>(Page.get(), Data(mwctDate, "DateEdit1", "When"));
    auto* time = Load<TmvTimeEdit>(Page.get(), Data(mwctTime, "TimeEdit1", "When"));
    LoadValue(date);
    LoadValue(time);
    EXPECT_EQ(date->text(), QStringLiteral("15.3.2023"));
    EXPECT_EQ(time->text(), QStringLiteral("10:30:00"));
    // Saving the date must replace the whole part of the stored number and keep its fraction, so
    // the 10:30 already in the buffer survives.
    date->setText(QStringLiteral("16.3.2023"));
    TMaskSaveFailure failure;
    ASSERT_TRUE(SaveValue(date, failure));
    EXPECT_EQ(Get("When").toDouble(), EncodeDateTime(2023, 3, 16, 10, 30, 0, 0)) << "the time of day stays";
    time->setText(QStringLiteral("18:00:00"));
    ASSERT_TRUE(SaveValue(time, failure));
    StoreAndReload();
    EXPECT_EQ(Get("When").toDouble(), EncodeDateTime(2023, 3, 16, 18, 0, 0, 0)) << "and the date stays";
    // 0 means no date. The time is not kept in this case: the 18:00 saved just before goes too,
    // and the field ends at 0.
    date->SetDate(0);
    ASSERT_TRUE(SaveValue(date, failure));
    EXPECT_EQ(Get("When").toDouble(), 0.0) << "a cleared date clears the value";
}

TEST_F(MaskViewer, AMemoBoundToAFieldTheTableLacksKeepsItsTextAndIsSkippedOnSave)
{
    StoreAndReload();
    TMaskComponentData d = Data(mwctMemo, "Memo1", "Nothing");
    // Required is set on purpose: if the missing field did not make the save pass over the memo,
    // the cleared text would be refused and the last check would fail.
    d.Required = true;
    auto* memo = Load<TmvMemo>(Page.get(), d);
    memo->setPlainText(QStringLiteral("ponechat"));
    LoadValue(memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ponechat"));
    memo->clear();
    TMaskSaveFailure failure;
    EXPECT_TRUE(SaveValue(memo, failure)) << failure.Text().toStdString();
}

// --- saving -------------------------------------------------------------------------

struct SaveCase
{
    const char* Name;
    // Creates the control on the given page and puts it in the state that is to be saved; the page
    // owns it.
    std::function<QWidget*(QWidget* Page)> Make;
    QString Message; // empty: saved
    QString Caption;
    const char* Field;
    // For a refused value this is what the buffer held before, since a failed check must leave the
    // record alone.
    QVariant Stored; // the field's value afterwards
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.Name; }

template <class T>
T* Make(QWidget* Page, TMaskComponentData D, bool Required = false)
{
    // The flag overwrites whatever the settings held, so each table entry shows at the call
    // whether its control is required.
    D.Required = Required;
    return Load<T>(Page, D);
}

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MaskViewerSaving : public MaskViewer, public testing::WithParamInterface<SaveCase>
{
};

TEST_P(MaskViewerSaving, ChecksAndWritesTheValue)
{
    const SaveCase& c = GetParam();
    // These starting values go into the buffer alone and are not loaded into the control. A
    // refused save must leave them as they are, and a save that succeeds is recognised by the
    // difference.
    Set("Name", QStringLiteral("Původní"));
    Set("Count", 7);
    Set("Day", 45000.0);
    Set("At", 0.25);
    Set("Note", QStringLiteral("původní"));
    Set("Weather", 2);
    Set("Firm", 5);
    Set("Street", 3);
    QWidget* control = c.Make(Page.get());
    ASSERT_TRUE(control);
    TMaskSaveFailure failure;
    const bool saved = SaveValue(control, failure);
    if (c.Message.isEmpty()) {
        EXPECT_TRUE(saved) << failure.Text().toStdString();
    } else {
        EXPECT_FALSE(saved);
        EXPECT_EQ(failure.Format, c.Message);
        // The message names the field by its caption, which is put into the format; the caption of
        // the case is the one from RecordFields, or the field's name where it has none.
        EXPECT_EQ(failure.Text(), Format(c.Message, {c.Caption}));
    }
    // Both sides are turned into text, so an int in the table compares equal to whatever numeric
    // type the engine returns.
    EXPECT_EQ(VarToStr(Get(c.Field)), VarToStr(c.Stored));
}

// The two texts must stand above the table of cases: objects in one source file are initialised in
// the order of their definition, and the table copies them.
const QString Required = cMaskRequiredValueMsg;
const QString Wrong = cMaskWrongValueMsg;

const SaveCase SaveCases[] = {
    {"RequiredSpinAtZero",
     [](QWidget* p) {
         auto* s = Make<TmvSpinEdit>(p, Data(mwctSpinEdit, "S", "Count"), true);
         // Zero counts as not filled in for a required spin edit, so the field keeps its 7. The
         // next case shows that the same zero is stored when nothing is required.
         s->SetValue(0);
         return s;
     },
     Required, "Počet", "Count", 7},
    {"SpinAtZeroNotRequired",
     [](QWidget* p) {
         auto* s = Make<TmvSpinEdit>(p, Data(mwctSpinEdit, "S", "Count"));
         s->SetValue(0);
         return s;
     },
     {}, {}, "Count", 0},
    {"RequiredTimeAtMidnight",
     [](QWidget* p) {
         auto* t = Make<TmvTimeEdit>(p, Data(mwctTime, "T", "At"), true);
         // Midnight is the number 0.0, the same as an empty time, so a required time edit refuses
         // it.
         t->SetTime(0);
         return t;
     },
     Required, "Čas", "At", 0.25},
    {"TimeThatIsNoTime",
     [](QWidget* p) {
         auto* t = Make<TmvTimeEdit>(p, Data(mwctTime, "T", "At"));
         // The control is not required, so this gives the message for a wrong value; text that
         // cannot be read as a time is refused in its own right.
         t->setText(QStringLiteral("25:70:00"));
         return t;
     },
     Wrong, "Čas", "At", 0.25},
    {"TimeSaved",
     [](QWidget* p) {
         auto* t = Make<TmvTimeEdit>(p, Data(mwctTime, "T", "At"), true);
         // 18 of 24 hours are 0.75 of a day, the number expected in the field.
         t->setText(QStringLiteral("18:00:00"));
         return t;
     },
     {}, {}, "At", 0.75},
    {"InvalidDate",
     [](QWidget* p) {
         auto* d = Make<TmvDateEdit>(p, Data(mwctDate, "D", "Day"));
         // The pattern fits a date but February has no 31st, so the save must check the calendar
         // and not just the form.
         d->setText(QStringLiteral("31.2.2020"));
         return d;
     },
     Wrong, "Datum", "Day", 45000.0},
    {"RequiredEmptyDate",
     [](QWidget* p) {
         auto* d = Make<TmvDateEdit>(p, Data(mwctDate, "D", "Day"), true);
         d->SetDate(0);
         return d;
     },
     Required, "Datum", "Day", 45000.0},
    {"DateSaved",
     [](QWidget* p) {
         auto* d = Make<TmvDateEdit>(p, Data(mwctDate, "D", "Day"), true);
         // One day after the starting value, so the stored number goes from 45000 to 45001.
         d->setText(QStringLiteral("16.3.2023"));
         return d;
     },
     {}, {}, "Day", 45001.0},
    {"RequiredEmptyMemo", [](QWidget* p) { return Make<TmvMemo>(p, Data(mwctMemo, "M", "Note"), true); }, Required,
     "Note", "Note", QStringLiteral("původní")},
    {"RequiredEmptyEdit", [](QWidget* p) { return Make<TmvEdit>(p, Data(mwctEdit, "E", "Name"), true); }, Required,
     "Jméno", "Name", QStringLiteral("Původní")},
    {"EditSaved",
     [](QWidget* p) {
         auto* e = Make<TmvEdit>(p, Data(mwctEdit, "E", "Name"), true);
         e->setText(QStringLiteral("Nové"));
         return e;
     },
     {}, {}, "Name", QStringLiteral("Nové")},
    {"ReadOnlyRequiredEditSkipped",
     [](QWidget* p) {
         auto* e = Make<TmvEdit>(p, Data(mwctEdit, "E", "Name"), true);
         // The edit is required and empty and would be refused; being read-only it is passed over,
         // the save counts as successful and the old text stays.
         e->SetReadOnly(true);
         return e;
     },
     {}, {}, "Name", QStringLiteral("Původní")},
    {"RequiredCodeBookWithoutCode",
     [](QWidget* p) {
         auto* b = Make<TmvCodeBook>(p, Data(mwctCodeBook, "B", "Weather"), true);
         // 0 stands for no code, so the required check fails and the field keeps its 2.
         b->SetCode(0);
         return b;
     },
     Required, "Počasí", "Weather", 2},
    {"CodeBookSaved",
     [](QWidget* p) {
         auto* b = Make<TmvCodeBook>(p, Data(mwctCodeBook, "B", "Weather"), true);
         b->SetCode(10);
         return b;
     },
     {}, {}, "Weather", 10},
    {"RequiredCodeFileWithoutText", [](QWidget* p) { return Make<TmvCodeFile>(p, Data(mwctCodeFile, "F", "Street"), true); },
     Required, "Ulice", "Street", 3},
    {"CodeFileNumberSaved",
     [](QWidget* p) {
         auto* f = Make<TmvCodeFile>(p, Data(mwctCodeFile, "F", "Street"), true);
         // 12345678901 is above 4294967295, so the value would be cut if any step on the way to
         // the field used 32 bits.
         f->SetNumber(12345678901LL);
         return f;
     },
     {}, {}, "Street", qint64(12345678901LL)},
    {"CommonCodeSaved",
     [](QWidget* p) {
         auto* f = Make<TmvCommonCodeFile>(p, Data(mwctCommonCodeFile, "C", "Street"), true);
         // The code is set without a lookup callback; saving needs the code and not the name that
         // belongs to it.
         f->SetCode(77);
         return f;
     },
     {}, {}, "Street", 77},
    {"CompanyIdSaved",
     [](QWidget* p) {
         auto* f = Make<TmvCompanyFile>(p, Data(mwctCompanyFile, "C", "Firm"));
         f->SetId(42);
         return f;
     },
     {}, {}, "Firm", 42},
    {"CheckBoxTickSaved",
     [](QWidget* p) {
         auto* c = Make<TmvCheckBox>(p, Data(mwctCheckBox, "X", "Flag"));
         c->setChecked(true);
         return c;
     },
     {}, {}, "Flag", true},
    {"LabelSavesNothing", [](QWidget* p) { return Make<TmvLabel>(p, Data(mwctLabel, "L", "Name")); }, {}, {}, "Name",
     QStringLiteral("Původní")},
};

INSTANTIATE_TEST_SUITE_P(Controls, MaskViewerSaving, testing::ValuesIn(SaveCases),
                         [](const testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.Name); });

TEST_F(MaskViewer, TheWarningOfAFailedSaveNamesTheFieldCaption)
{
    // Created before the message is shown, so that its text is collected for the comparison at the
    // end.
    TShownMessages shown;
    auto* spin = Make<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "S", "Count"), true);
    spin->SetValue(0);
    TMaskSaveFailure failure;
    ASSERT_FALSE(SaveValue(spin, failure));
    ShowMaskSaveFailure(failure);
    // The list must hold exactly one text: SaveValue just fills in the failure, and showing it is
    // left to ShowMaskSaveFailure.
    EXPECT_EQ(shown.Texts, QStringList({QStringLiteral("Vyplnění hodnoty položky \"Počet\" je povinné.")}));
}

TEST_F(MaskViewer, SavedValuesReachTheTable)
{
    StoreAndReload();
    auto* edit = Load<TmvEdit>(Page.get(), Data(mwctEdit, "E", "Name"));
    auto* spin = Load<TmvSpinEdit>(Page.get(), Data(mwctSpinEdit, "S", "Count"));
    auto* memo = Load<TmvMemo>(Page.get(), Data(mwctMemo, "M", "Note"));
    for (QWidget* c : std::initializer_list<QWidget*>{edit, spin, memo})
        LoadValue(c);
    edit->setText(QStringLiteral("Černá"));
    spin->SetValue(254);
    memo->setPlainText(QStringLiteral("řádek"));
    TMaskSaveFailure failure;
    for (QWidget* c : std::initializer_list<QWidget*>{edit, spin, memo})
        ASSERT_TRUE(SaveValue(c, failure)) << failure.Text().toStdString();
    // Until here the new values were in the buffer alone; the round trip shows that they survive
    // the engine's own storage, accented letters included.
    StoreAndReload();
    EXPECT_EQ(Get("Name").toString(), QStringLiteral("Černá"));
    EXPECT_EQ(Get("Count").toInt(), 254);
    EXPECT_EQ(Get("Note").toString(), QStringLiteral("řádek"));
}

// --- lookups ------------------------------------------------------------------------

TEST_F(MaskViewer, ACodeFileWithoutItsLookupShowsTheBareNumberInRed)
{
    Set("Street", 4711);
    StoreAndReload();
    auto* bare = Load<TmvCodeFile>(Page.get(), Data(mwctCodeFile, "F1", "Street"));
    // No OnGetName is set, so there is no name to show and the control falls back to the number
    // itself.
    LoadValue(bare);
    EXPECT_EQ(bare->Number(), 4711);
    EXPECT_EQ(bare->text(), QStringLiteral("4711"));
    EXPECT_EQ(bare->ShownFontColor(), QColor(Qt::red));
    // Looks at the drawn pixels as well, because a colour reported by the control says nothing
    // about what is painted.
    EXPECT_GT(codepicker_world::RedPixels(bare->grab().toImage()), 0) << "the number is drawn in red";
    auto* named = Load<TmvCodeFile>(Page.get(), Data(mwctCodeFile, "F2", "Street"));
    qint64 asked = -1;
    // The callback has to be in place before LoadValue, which is when the name is asked for.
    named->OnGetName = [&](QObject* Sender, qint64 Number, QString& Name) {
        EXPECT_EQ(Sender, named);
        asked = Number;
        Name = QStringLiteral("Husova");
    };
    LoadValue(named);
    EXPECT_EQ(asked, 4711);
    EXPECT_EQ(named->text(), QStringLiteral("Husova"));
    EXPECT_EQ(named->ShownFontColor(), QColor(0, 0, 255)) << "the remembered colour of the mask's font";
    // The font colour of the mask is blue, so a named entry must not leave a single red pixel.
    EXPECT_EQ(codepicker_world::RedPixels(named->grab().toImage()), 0);
}

TEST_F(MaskViewer, ACommonCodeFileShowsItsCodeBareInRedOrItsNameInTheFontColour)
{
    Set("Street", 12);
    StoreAndReload();
    auto* common = Load<TmvCommonCodeFile>(Page.get(), Data(mwctCommonCodeFile, "C1", "Street"));
    LoadValue(common);
    EXPECT_EQ(common->Code().toLongLong(), 12);
    EXPECT_EQ(common->text(), QStringLiteral("12"));
    EXPECT_EQ(common->ShownFontColor(), QColor(Qt::red));
    common->OnGetName = [](QObject*, const QVariant& Code, QVariant& Name) { Name = QStringLiteral("Obec %1").arg(Code.toInt()); };
    // The same control is loaded a second time, so its red from the first load must give way to
    // the font colour.
    LoadValue(common);
    EXPECT_EQ(common->text(), QStringLiteral("Obec 12"));
    EXPECT_EQ(common->ShownFontColor(), QColor(0, 0, 255));
}

TEST_F(MaskViewer, TheCompanyIdTakesTheLow32BitsAndIsSavedBack)
{
    // 0x100000007 has one bit above the low 32. The identifier is an unsigned 32-bit number, so
    // that bit is dropped and 7 remains.
    Set("Firm", qint64(0x100000007LL));
    StoreAndReload();
    TMaskComponentData d = Data(mwctCompanyFile, "F1", "Firm");
    d.CodeBookName = QStringLiteral("FIRMY");
    auto* company = Load<TmvCompanyFile>(Page.get(), d);
    QString book;
    // Both arguments are put to use: the book name must come from the settings and the number from
    // the field, so "Firma 7" appears only if the shortened identifier was passed on.
    company->OnGetValue = [&](QObject*, const QString& CodeBookName, quint32 Id, QVariant& Value) {
        book = CodeBookName;
        Value = QStringLiteral("Firma %1").arg(Id);
    };
    LoadValue(company);
    EXPECT_EQ(company->Id(), 7u);
    EXPECT_EQ(book, QStringLiteral("FIRMY"));
    EXPECT_EQ(company->text(), QStringLiteral("Firma 7"));
    company->SetId(9); // chosen through its button
    TMaskSaveFailure failure;
    ASSERT_TRUE(SaveValue(company, failure));
    StoreAndReload();
    EXPECT_EQ(Get("Firm").toLongLong(), 9);
    company->OnGetValue = nullptr;
    // No load follows here: SetId itself must renew the display, and without a callback the number
    // turns red.
    company->SetId(3);
    EXPECT_EQ(company->ShownFontColor(), QColor(Qt::red));
}

TEST_F(MaskViewer, TheDocumentationButtonBuildsTheIdentifierFromItsFields)
{
    Set("Kind", 3);
    // 40000 does not fit in a signed 16-bit number and -5 needs a signed one, so the two show that
    // Level is read as unsigned and Specif as signed.
    Set("Level", 40000);
    Set("Specif", -5);
    Set("Num", 123456);
    StoreAndReload();
    auto* none = Load<TmvDocumentation>(Page.get(), Data(mwctDocumentation, "D1"));
    // Starts from ones, so that the zeros expected below must have been written by the load.
    none->Idt = TGrfIdt::Make(1, 1, 1, 1);
    LoadValue(none);
    EXPECT_EQ(none->Idt, TGrfIdt()) << "four empty field names give an identifier of zeros";
    TMaskComponentData d = Data(mwctDocumentation, "D2");
    d.KindFieldName = QStringLiteral("Kind");
    d.LevelFieldName = QStringLiteral("Level");
    d.SpecifFieldName = QStringLiteral("Specif");
    // The record has 123456 in Num, but the settings name a field that does not exist, so the
    // number part must be 0 while the other three are read as usual.
    d.NumberFieldName = QStringLiteral("Missing");
    auto* some = Load<TmvDocumentation>(Page.get(), d);
    LoadValue(some);
    EXPECT_EQ(some->Idt, TGrfIdt::Make(3, 40000, -5, 0)) << "a field the table lacks counts 0";
    int clicks = 0;
    // The comparison adds 1 only if the sender is this very control, so one count checks both the
    // event and its source.
    some->OnClick = [&](QObject* Sender) { clicks += Sender == some; };
    some->click();
    EXPECT_EQ(clicks, 1);
}

TMaskComponentData CodeSetData(bool Required = false)
{
    TMaskComponentData d = Data(mwctCodeSet, "CodeSet1");
    // The two books are bound to fields of different kinds on purpose: ZNAKY goes to a text field
    // and B to a 64-bit number.
    d.CodeBookLinkFields = {QStringLiteral("ZNAKY=CodeText"), QStringLiteral("B=Codes")};
    d.Required = Required;
    return d;
}

TEST_F(MaskViewer, ACodeSetOnATextFieldSavesTheTextFormAndShowsTheSameCodesAgain)
{
    StoreAndReload();
    auto* set = Load<TmvCodeSet>(Page.get(), CodeSetData());
    set->SetCodeTextSet(QStringLiteral(";1;5;"));
    // 0b110 is the number 6, and the integer field must hold exactly that after saving.
    set->SetCodeSets(QStringLiteral("B"), 0b110);
    TMaskSaveFailure failure;
    ASSERT_TRUE(SaveValue(set, failure)) << failure.Text().toStdString();
    EXPECT_EQ(Get("CodeText").toString(), CodeSetToStr({1, 5}));
    EXPECT_EQ(Get("Codes").toLongLong(), 6);
    StoreAndReload();
    // A second control with the same settings is loaded, so the codes found in it come from the
    // record and not from the state of the first.
    auto* again = Load<TmvCodeSet>(Page.get(), CodeSetData());
    LoadValue(again);
    EXPECT_EQ(again->ChosenCodes(QStringLiteral("ZNAKY")), TInt64DynArray({1, 5}));
    EXPECT_EQ(again->CodeSets(QStringLiteral("B")), 6);
}

TEST_F(MaskViewer, ARequiredCodeSetWithNothingChosenIsRefused)
{
    StoreAndReload();
    auto* set = Load<TmvCodeSet>(Page.get(), CodeSetData(true));
    TMaskSaveFailure failure;
    EXPECT_FALSE(SaveValue(set, failure));
    // With two books bound and nothing chosen in either, the message names the field of the first
    // pair, CodeText, by its caption.
    EXPECT_EQ(failure.Text(), QStringLiteral("Vyplnění hodnoty položky \"Kódy textem\" je povinné."));
    set->SetReadOnly(true);
    EXPECT_TRUE(SaveValue(set, failure)) << "a read-only code set is not checked";
}

TEST_F(MaskViewer, ACodeBookShowsTheSiblingsOfTheLoadedCode)
{
    Set("Weather", 10);
    StoreAndReload();
    TMaskComponentData d = Data(mwctCodeBook, "B1", "Weather");
    d.CodeBookName = QStringLiteral("POCASI");
    auto* book = Load<TmvCodeBook>(Page.get(), d);
    LoadValue(book);
    EXPECT_EQ(book->Code(), 10);
    // The parent is not in the record: it follows from the code book, where code 10 lies under
    // code 1.
    EXPECT_EQ(book->ParentCode(), 1);
    d.FieldName = QStringLiteral("Missing");
    auto* unbound = Load<TmvCodeBook>(Page.get(), d);
    unbound->SetCode(2);
    // A wrong parent is set on purpose. Code 2 is a top entry, so loading must put the parent back
    // to 0 even though the bound field is missing.
    unbound->SetParentCode(1);
    LoadValue(unbound);
    EXPECT_EQ(unbound->Code(), 2) << "a field the table lacks leaves the code";
    EXPECT_EQ(unbound->ParentCode(), 0) << "the parent follows the code all the same";
}

TEST_F(MaskViewer, APictureFieldIsDrawnAndAnEmptyOneClearsIt)
{
    // The picture is handed over as a stream inside a variant, 40 by 20 pixels, smaller than the
    // control on both sides.
    Set("Photo", QVariant::fromValue(NewMemoryIStream(PngBytes(40, 20))));
    StoreAndReload();
    TMaskComponentData d = Data(mwctPicture, "P1", "Photo");
    d.Bounds = QRect(0, 0, 100, 100);
    auto* picture = Load<TmvPicture>(Page.get(), d);
    LoadValue(picture);
    ASSERT_FALSE(picture->Picture().IsEmpty());
    // Without Stretch the picture keeps its own size at the top left corner, so the point (10, 10)
    // is green and (60, 60) lies outside it.
    EXPECT_EQ(picture->PictureRect(), QRect(0, 0, 40, 20));
    const QImage shown = picture->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_NE(shown.pixelColor(60, 60), QColor(Qt::green));
    picture->Stretch = true;
    EXPECT_EQ(picture->PictureRect(), QRect(0, 0, 100, 100));
    picture->Proportional = true;
    // With both flags the smaller of the two scales applies: 100/40 is 2.5 and 100/20 is 5, so the
    // picture becomes 100 by 50.
    EXPECT_EQ(picture->PictureRect(), QRect(0, 0, 100, 50));
    // An empty variant makes the field null, and the control still holds the old picture until it
    // is loaded again.
    Set("Photo", QVariant());
    StoreAndReload();
    LoadValue(picture);
    EXPECT_TRUE(picture->Picture().IsEmpty()) << "a record without a picture shows none";
}

TEST_F(MaskViewer, AReadOnlyCheckBoxKeepsItsTick)
{
    TMaskComponentData d = Data(mwctCheckBox, "X", "Flag");
    d.ReadOnly = true;
    auto* check = Load<TmvCheckBox>(Page.get(), d);
    // The page is shown so that the simulated click and key go to a visible box.
    Page->show();
    // Six pixels from the left edge, halfway down, aims at the box itself and not at its caption.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_FALSE(check->isChecked());
    check->SetReadOnly(false);
    // The same key that had no effect above must now set the tick, which shows that the read-only
    // state held it back and not a lost event.
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_TRUE(check->isChecked());
    SetMaskViewerReadOnly(*check, true);
    EXPECT_TRUE(MaskViewerReadOnly(*check));
}

TEST(MaskViewerControls, TheViewerModeMakesEveryInputControlReadOnlyButNotTheDocumentationButton)
{
    QWidget page;
    std::vector<QWidget*> inputs;
    // Relies on each number from mwctEdit to cMaskComponentTypeLast being a type that has a
    // control. A type added at the end is covered here without further change, provided the
    // constant moves with it.
    for (int t = mwctEdit; t <= cMaskComponentTypeLast; ++t) {
        QWidget* c = NewMaskViewerControl(TmwComponentType(t), &page);
        ASSERT_TRUE(c) << t;
        SetMaskViewerReadOnly(*c, true);
        if (t == mwctDocumentation)
            EXPECT_FALSE(dynamic_cast<TmvDocumentation*>(c)->ReadOnly);
        else
            EXPECT_TRUE(MaskViewerReadOnly(*c)) << t;
    }
    // The type for "none" gives a null pointer and no exception, so callers have to check the
    // result.
    EXPECT_EQ(NewMaskViewerControl(mwctNone, &page), nullptr);
    QWidget plain(&page);
    // The widget carries the tag of an edit but is of no viewer class, so the tag alone must not
    // be enough for it to be treated as one.
    plain.setProperty("Tag", int(mwctEdit));
    EXPECT_EQ(MaskViewerFieldName(plain), QString()) << "a foreign widget with a tag is left alone";
}

} // namespace maskviewercontrolstest
