/*
 * Checks how mask documents are written, read and carried over the clipboard, using a holder that
 * keeps pages as plain records instead of widgets. One fixture mask supplies the data: it is saved
 * and compared with a stored text, read back, and its text is edited into older, odd or broken
 * variants that must load or fail with a given message. The loader drives the holder through its
 * callbacks, page by page, and what arrived before an error stays there for the checks. The later
 * tests cut and mutate the same text and send single component records through the clipboard
 * format. Many checks address components by index, so the fixture's order is part of the contract.
 */
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "kernel/tools/masks/MaskXml.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace maskdocumenttest {

// Plain pages of component records: the designer's reading rules, the
// shared writer.
class TDataHolder : public IMaskDocumentHolder
{
public:
    struct Page
    {
        QString Caption;
        QString Active;
        std::vector<TMaskComponentData> Components;
        // Lets the round trip compare whole page lists at once, so a field that is lost in writing
        // or reading shows as a difference as long as the record's own comparison covers it.
        bool operator==(const Page&) const = default;
    };
    std::vector<Page> Pages;
    int Active = 0;
    QSize Size{400, 300};
    // Stays an invalid size until the loader asks for a resize.
    QSize Grown;
    // Counted separately so that a test can see that a load which failed was still ended.
    int Loads = 0, Ends = 0;
    // Passed on with each component read, so it has to be set before the load starts.
    TMaskReadRules Rules = TMaskReadRules::Designer;

    void BeginLoad() override { ++Loads; }
    void EndLoad() override { ++Ends; }
    void ClearPages() override { Pages.clear(); }
    QSize MaskSize() const override { return Size; }
    // Receives differences, not a new size, and applies them the way a form would, so MaskSize()
    // answers with the grown size afterwards.
    void ResizeOwnerForm(int dw, int dh) override
    {
        Grown = {dw, dh};
        Size += QSize(dw, dh);
    }
    // The returned index is what the loader hands back as P for the page's components and its
    // active name.
    int AddPage(const QString& Caption) override
    {
        Pages.push_back({Caption, {}, {}});
        return int(Pages.size()) - 1;
    }
    void LoadComponent(int P, TmwComponentType Type, const IXmlNodePtr& Element, int Version) override
    {
        // The record is appended only after it was read completely. When the reader throws, the
        // page keeps the components before the faulty one and no half-filled record.
        TMaskComponentData d;
        ReadMaskComponent(Element, Type, Version, Rules, d);
        Pages[size_t(P)].Components.push_back(d);
    }
    void PageLoaded(int P, const QString& Name) override { Pages[size_t(P)].Active = Name; }
    void SetActivePageIndex(int Index) override { Active = Index; }
    int PageCount() const override { return int(Pages.size()); }
    int ActivePageIndex() const override { return Active; }
    QString PageCaption(int P) const override { return Pages[size_t(P)].Caption; }
    QString PageActiveComponentName(int P) const override { return Pages[size_t(P)].Active; }
    int ComponentCount(int P) const override { return int(Pages[size_t(P)].Components.size()); }
    TmwComponentType ComponentType(int P, int I) const override { return Pages[size_t(P)].Components[size_t(I)].Type; }
    void SaveComponent(int P, int I, const IXmlNodePtr& E) const override
    {
        WriteMaskComponent(E, Pages[size_t(P)].Components[size_t(I)]);
    }
};

// Left differs for each component of the fixture, so a mix-up shows in the bounds and a test can
// edit one component alone, as with the left of 2 for Edit1. Top, width and height are shared.
TMaskComponentData Component(TmwComponentType Type, const QString& Name, int Left)
{
    TMaskComponentData d;
    d.Type = Type;
    d.Name = Name;
    d.Bounds = QRect(Left, 10, 100, 19);
    // A picture shows no text and carries no font; the other types get the same one.
    d.HasFont = Type != mwctPicture;
    if (d.HasFont)
        d.Font = {QStringLiteral("Verdana"), 8, false, false, false, false, 0};
    return d;
}

// One component of every type on the first page; the second page is empty.
TDataHolder Fixture()
{
    // The order matters: tests use index 1 for the edit, 2 for the spin edit, 7 for the picture,
    // 10 for the common code file and 13 for the filled code set. Inserting a component in between
    // shifts them all.
    TDataHolder h;
    h.Size = {420, 310};
    h.Active = 0;
    h.Pages.push_back({QStringLiteral("Nehoda"), QStringLiteral("Edit1"), {}});
    auto& c = h.Pages[0].Components;
    TMaskComponentData label = Component(mwctLabel, QStringLiteral("Label1"), 1);
    // The letters outside ASCII test the encoding, and the trailing space must survive being
    // written and read.
    label.Caption = QStringLiteral("Číslo: ");
    label.Font.Bold = true;
    label.Font.Color = -16777208; // a system colour
    c.push_back(label);
    TMaskComponentData edit = Component(mwctEdit, QStringLiteral("Edit1"), 2);
    edit.FieldName = QStringLiteral("Street");
    edit.Required = true;
    edit.TabOrder = 0;
    // The one selected component of the fixture. The viewer test relies on it to show that the
    // selection is not read there.
    edit.Select = true;
    c.push_back(edit);
    TMaskComponentData spin = Component(mwctSpinEdit, QStringLiteral("SpinEdit1"), 3);
    spin.FieldName = QStringLiteral("Count");
    spin.Decimal = 2;
    // The flag is separate from the value, so a missing element can be told from a stored 0.
    spin.HasDecimal = true;
    spin.TabOrder = 1;
    c.push_back(spin);
    TMaskComponentData check = Component(mwctCheckBox, QStringLiteral("CheckBox1"), 4);
    check.Caption = QStringLiteral("Alkohol");
    check.Layout = checkboxRight;
    check.ReadOnly = true;
    c.push_back(check);
    c.push_back(Component(mwctDate, QStringLiteral("DateEdit1"), 5));
    c.push_back(Component(mwctTime, QStringLiteral("TimeEdit1"), 6));
    c.push_back(Component(mwctMemo, QStringLiteral("Memo1"), 7));
    TMaskComponentData picture = Component(mwctPicture, QStringLiteral("Picture1"), 8);
    picture.Stretch = true;
    picture.Transparent = true;
    c.push_back(picture);
    TMaskComponentData file = Component(mwctCodeFile, QStringLiteral("CodeFile1"), 9);
    file.CodeFileType = cftUser;
    c.push_back(file);
    TMaskComponentData book = Component(mwctCodeBook, QStringLiteral("CodeBook1"), 10);
    book.CodeBookName = QStringLiteral("POCASI");
    c.push_back(book);
    TMaskComponentData common = Component(mwctCommonCodeFile, QStringLiteral("CommonCodeFile1"), 11);
    common.LinkDatabaseName = QStringLiteral("DB");
    common.LinkTableName = QStringLiteral("Obce");
    common.LinkCodeName = QStringLiteral("Kod");
    common.HasLinkCodeName = true;
    common.LinkFieldCode = QStringLiteral("Id");
    common.LinkFieldName = QStringLiteral("Nazev");
    c.push_back(common);
    TMaskComponentData doc = Component(mwctDocumentation, QStringLiteral("Documentation1"), 12);
    doc.LevelFieldName = QStringLiteral("Level");
    c.push_back(doc);
    TMaskComponentData company = Component(mwctCompanyFile, QStringLiteral("CompanyFile1"), 13);
    company.LinkFieldName = QStringLiteral("Ico");
    company.CodeBookName = QStringLiteral("FIRMY");
    c.push_back(company);
    TMaskComponentData set = Component(mwctCodeSet, QStringLiteral("CodeSet1"), 14);
    // Each entry is one string with the equals sign inside it.
    set.CodeBookLinkFields = {QStringLiteral("A=x"), QStringLiteral("B=y")};
    c.push_back(set);
    // Must stay the last component: the round trip looks at back() to see that an empty list
    // returns empty and not as a list with one empty string.
    TMaskComponentData emptySet = Component(mwctCodeSet, QStringLiteral("CodeSet2"), 15);
    c.push_back(emptySet);
    // A page without components and without an active name has to survive the round trip too.
    h.Pages.push_back({QStringLiteral("Prázdná"), {}, {}});
    return h;
}

// The writer ends every line with CR LF.
QString ExpectedFixtureText()
{
    // The included file supplies the string literals of this initialiser, so it may contain
    // nothing else that is not a comment.
    static const char* const text =
#include "MaskFixtureText.inc"
        ;
    // The literals have plain LF line ends; they are converted here to match the writer.
    return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

TEST(MaskDocument, AMaskOfEveryTypeIsWrittenAsTheStoredText)
{
    const QString text = QString::fromUtf8(MaskDocumentBytes(SaveMaskDocument(Fixture())));
    const QString expected = ExpectedFixtureText();
    // Stops early if the stored text is missing, before a long and useless comparison.
    ASSERT_FALSE(expected.isEmpty());
    // Compared as std::string because GoogleTest prints these readably and can show the differing
    // lines.
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST(MaskDocument, ReadingTheWrittenTextGivesTheSameMask)
{
    const TDataHolder written = Fixture();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nehoda.mask"));
    ASSERT_TRUE(SaveMaskDocument(written)->SaveToFile(path));
    IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    ASSERT_TRUE(doc->LoadFromFile(path));
    TDataHolder read;
    // Smaller than the saved 420 × 310, so the load has to grow the form: 420 - 300 = 120 and 310
    // - 200 = 110.
    read.Size = {300, 200};
    LoadMaskDocument(read, doc);
    EXPECT_EQ(read.Pages, written.Pages);
    EXPECT_EQ(read.Active, 0);
    EXPECT_EQ(read.Grown, QSize(120, 110)) << "the form grows by what the saved size lacks";
    EXPECT_EQ(read.Size, written.Size);
    // One begin and one end for the whole document, not one pair for each of its two pages.
    EXPECT_EQ(read.Loads, 1);
    EXPECT_EQ(read.Ends, 1);
    EXPECT_EQ(read.Pages[0].Components.back().CodeBookLinkFields, QStringList());
}

// A changed copy of the fixture's text.
QString Edited(const std::function<void(QString&)>& Edit)
{
    // The edit works on its own copy. A replacement that finds nothing leaves the text valid, so a
    // case that expects an error would then fail instead of passing unnoticed.
    QString text = ExpectedFixtureText();
    Edit(text);
    return text;
}
QString Without(QString Text, const QString& Element)
{
    // Takes out each occurrence of the element along with the white space before it. [\s\S] also
    // matches line breaks, and the lazy *? stops at the nearest closing tag; a greedy match would
    // swallow everything up to the last one. The opening tag must have no attributes. For "size"
    // both the mask's size and the font sizes go, but the mask's is missed first, before a page is
    // added.
    const QRegularExpression re(QStringLiteral("\\s*<%1>[\\s\\S]*?</%1>").arg(Element));
    return Text.remove(re);
}

struct ReadCase
{
    const char* Name;
    // A function, so the text is built when the test runs and not while the cases are being
    // registered.
    std::function<QString()> Text;
    // Empty: loads; else the error's message (or its start).
    QString Error;
    // The pages in the holder afterwards, counted after a failed load too: 1 means that the error
    // came inside the first page, 0 that it came before any page.
    int Pages;
    // May be null when the message and the number of pages say enough.
    std::function<void(const TDataHolder&)> Check;
};
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class Reading : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(Reading, LoadsOrFailsClearly)
{
    const ReadCase& c = GetParam();
    IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(c.Text());
    TDataHolder h;
    // A leftover page that the load has to clear, even when it refuses the document. If it stayed,
    // each expected count would be one too high.
    h.Pages.push_back({QStringLiteral("stará"), {}, {}});
    QString error;
    // Conversion errors and the reader's own messages are both caught here as Exception; an
    // exception of another type would fail the test.
    try {
        LoadMaskDocument(h, doc);
    } catch (const Exception& e) {
        error = e.Message();
    }
    if (c.Error.isEmpty())
        EXPECT_EQ(error, QString());
    else
        EXPECT_TRUE(error.startsWith(c.Error)) << error.toStdString();
    EXPECT_EQ(int(h.Pages.size()), c.Pages);
    EXPECT_EQ(h.Ends, 1) << "the loading state always ends";
    if (c.Check)
        c.Check(h);
}

QString VersionOneWithoutFonts()
{
    QString text = ExpectedFixtureText();
    // The version has to change along with the content: it decides which elements the reader asks
    // for.
    text.replace(QStringLiteral("version=\"5\""), QStringLiteral("version=\"1\""));
    text = Without(text, QStringLiteral("font"));
    // No common code file, documentation or company file in it.
    for (const char* type : {"11", "12", "13"}) {
        const QRegularExpression re(QStringLiteral("\\s*<component type=\"%1\">[\\s\\S]*?</component>").arg(type));
        text.remove(re);
    }
    return text;
}

// Versions 0 and 6 raise no error but leave no pages, not even the old one. The root's name is
// matched with its case, the names of the elements below it without. Numbers have to fit into 32
// bits, or the error quotes the text as it was stored. The case names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    MaskDocument, Reading,
    ::testing::Values(
        ReadCase{"VersionOneWithoutFonts", VersionOneWithoutFonts, {}, 2,
                 [](const TDataHolder& h) {
                     // The fixture's 15 components less the three types taken out. The assertion
                     // leaves only this lambda, not the whole test.
                     ASSERT_EQ(h.Pages[0].Components.size(), 12u);
                     for (const auto& d : h.Pages[0].Components) {
                         EXPECT_FALSE(d.HasFont) << d.Name.toStdString();
                         // Without a font in the document the record keeps the default one, not a
                         // partly filled one.
                         EXPECT_EQ(d.Font, TMaskFont());
                     }
                 }},
        ReadCase{"VersionTwoWithoutDecimal",
                 [] {
                     return Edited([](QString& t) {
                         // In version 2 a missing decimal is no error; the flag stays false and
                         // the value 0.
                         t.replace(QStringLiteral("version=\"5\""), QStringLiteral("version=\"2\""));
                         t = Without(t, QStringLiteral("decimal"));
                     });
                 },
                 {}, 2,
                 [](const TDataHolder& h) {
                     const auto& spin = h.Pages[0].Components[2];
                     EXPECT_EQ(spin.Type, mwctSpinEdit);
                     EXPECT_FALSE(spin.HasDecimal);
                     EXPECT_EQ(spin.Decimal, 0);
                 }},
        ReadCase{"VersionZeroLeavesNoPages",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("version=\"5\""), QStringLiteral("version=\"0\"")); }); },
                 {}, 0, nullptr},
        ReadCase{"VersionSixLeavesNoPages",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("version=\"5\""), QStringLiteral("version=\"6\"")); }); },
                 {}, 0, nullptr},
        ReadCase{"RootInUpperCaseIsRefused",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("db-mask-file"), QStringLiteral("DB-MASK-FILE")); }); },
                 QStringLiteral("Invalid XML structure."), 0, nullptr},
        ReadCase{"ChildrenInUpperCaseAreFound",
                 [] {
                     return Edited([](QString& t) {
                         // The angle brackets belong to the search text, so "page" does not touch
                         // "pages". Opening and closing tags change together, which keeps the XML
                         // well formed.
                         for (const char* n : {"pages", "page", "caption", "components", "dimension", "left", "select"})
                             t.replace(QStringLiteral("<%1>").arg(n), QStringLiteral("<%1>").arg(QString::fromLatin1(n).toUpper()))
                                 .replace(QStringLiteral("</%1>").arg(n), QStringLiteral("</%1>").arg(QString::fromLatin1(n).toUpper()));
                     });
                 },
                 {}, 2,
                 [](const TDataHolder& h) {
                     EXPECT_EQ(h.Pages[0].Caption, QStringLiteral("Nehoda"));
                     // This value lies under the renamed dimension and left elements, so it proves
                     // that the search ignores case at several depths.
                     EXPECT_EQ(h.Pages[0].Components[1].Bounds.left(), 2);
                     EXPECT_TRUE(h.Pages[0].Components[1].Select);
                 }},
        ReadCase{"UnknownTypeNamesTheComponent",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<component type=\"4\">"), QStringLiteral("<component type=\"15\">")); }); },
                 QStringLiteral("Neznámý typ 15 komponenty \"CheckBox1\"."), 1,
                 [](const TDataHolder& h) { EXPECT_EQ(h.Pages[0].Components.size(), 3u) << "what was read stays"; }},
        ReadCase{"TypeZeroIsUnknown",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<component type=\"1\">"), QStringLiteral("<component type=\"0\">")); }); },
                 QStringLiteral("Neznámý typ 0 komponenty \"Label1\"."), 1, nullptr},
        ReadCase{"MissingChildNamesElementAndComponent",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<code-book-name>POCASI</code-book-name>"), QString()); }); },
                 QStringLiteral("Chybí prvek \"code-book-name\" v \"CodeBook1\"."), 1,
                 [](const TDataHolder& h) { EXPECT_EQ(h.Pages[0].Components.size(), 9u); }},
        ReadCase{"MissingSize",
                 [] { return Without(ExpectedFixtureText(), QStringLiteral("size")); },
                 QStringLiteral("Chybí prvek \"size\" v \"db-mask-file\"."), 0, nullptr},
        ReadCase{"NonNumericLeftIsAConversionError",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<left>2</left>"), QStringLiteral("<left>dva</left>")); }); },
                 QStringLiteral("'dva' is not a valid integer value"), 1, nullptr},
        ReadCase{"HeightBeyond32Bits",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<height>19</height>"), QStringLiteral("<height>2147483648</height>")); }); },
                 QStringLiteral("'2147483648' is not a valid integer value"), 1, nullptr},
        ReadCase{"FontSizeBeyond32Bits",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<size>8</size>"), QStringLiteral("<size>2147483648</size>")); }); },
                 QStringLiteral("'2147483648' is not a valid integer value"), 1, nullptr},
        ReadCase{"LeftFarBelowZero",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<left>2</left>"), QStringLiteral("<left>-9223372036854775808</left>")); }); },
                 QStringLiteral("'-9223372036854775808' is not a valid integer value"), 1, nullptr},
        ReadCase{"FarEdgeBeyond32Bits",
                 [] {
                     return Edited([](QString& t) {
                         // The top alone still fits into 32 bits, but 2147483640 + 19 = 2147483659
                         // lies beyond 2147483647. The height is the value that carries the edge
                         // over the limit, so the error names 19.
                         t.replace(QStringLiteral("<top>10</top>"), QStringLiteral("<top>2147483640</top>"));
                     });
                 },
                 QStringLiteral("'19' is not a valid integer value"), 1, nullptr},
        ReadCase{"MaskWidthBeyond32Bits",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<width>420</width>"), QStringLiteral("<width>4294967716</width>")); }); },
                 QStringLiteral("'4294967716' is not a valid integer value"), 0, nullptr},
        ReadCase{"SelectNeitherBooleanNorNumber",
                 [] { return Edited([](QString& t) { t.replace(QStringLiteral("<select>True</select>"), QStringLiteral("<select>ano</select>")); }); },
                 QStringLiteral("'ano' is not a valid boolean value"), 1, nullptr},
        ReadCase{"BooleansInAnyCaseOrNumbers",
                 [] {
                     return Edited([](QString& t) {
                         t.replace(QStringLiteral("<select>True</select>"), QStringLiteral("<select>tRUE</select>"));
                         // Any number may stand for a boolean; 7 shows that true is not limited to
                         // 1.
                         t.replace(QStringLiteral("<required>True</required>"), QStringLiteral("<required>7</required>"));
                     });
                 },
                 {}, 2,
                 [](const TDataHolder& h) {
                     EXPECT_TRUE(h.Pages[0].Components[1].Select);
                     EXPECT_TRUE(h.Pages[0].Components[1].Required);
                 }},
        ReadCase{"NoActiveComponentName",
                 [] { return Without(ExpectedFixtureText(), QStringLiteral("active-component-name")); },
                 {}, 2, [](const TDataHolder& h) { EXPECT_EQ(h.Pages[0].Active, QString()); }},
        ReadCase{"WithoutLinkCodeName",
                 [] { return Without(ExpectedFixtureText(), QStringLiteral("link-code-name")); },
                 {}, 2,
                 [](const TDataHolder& h) {
                     // The missing element clears the flag but does not stop the reading: the
                     // field code of the same component still arrives.
                     EXPECT_FALSE(h.Pages[0].Components[10].HasLinkCodeName);
                     EXPECT_EQ(h.Pages[0].Components[10].LinkFieldCode, QStringLiteral("Id"));
                 }},
        ReadCase{"NotXmlAtAll", [] { return QStringLiteral("nehoda"); }, QStringLiteral("Invalid XML structure."), 0,
                 nullptr}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.Name); });

TEST(MaskDocument, TheViewersRulesReadFontsOfTheLookupButtonsAlwaysAndSkipWhatTheyDoNotShow)
{
    // A version 1 mask keeps the fonts of the common code file, the
    // documentation and the company file for the viewer.
    QString text = ExpectedFixtureText().replace(QStringLiteral("version=\"5\""), QStringLiteral("version=\"1\""));
    // The viewer's rules must not ask for this element, so its absence may not raise an error.
    text.replace(QStringLiteral("<transparent>True</transparent>"), QString());
    TDataHolder h;
    h.Rules = TMaskReadRules::Viewer;
    LoadMaskDocument(h, TXmlDocument::CreateFromXml(text));
    const auto& c = h.Pages[0].Components;
    // Only the version number was changed, and the font elements are still in the text. For the
    // other types the reader has to pass over them because of the version.
    for (const auto& d : c)
        EXPECT_EQ(d.HasFont, d.Type == mwctCommonCodeFile || d.Type == mwctDocumentation || d.Type == mwctCompanyFile)
            << d.Name.toStdString();
    // The text does say True for this component, so false means that the element was not read.
    EXPECT_FALSE(c[1].Select) << "the viewer does not read the selection";
    EXPECT_FALSE(c[7].Transparent);
    EXPECT_TRUE(c[7].Stretch);
}

TEST(MaskDocument, CutsAndMutationsAnswerAnErrorOrALoadNeverACrash)
{
    const QByteArray text = ExpectedFixtureText().toUtf8();
    // Answers 1 for a refused document and 0 for a loaded one. Parsing stands outside the try
    // block, so it has to take broken text without throwing; refusing is left to the load.
    auto attempt = [](const QByteArray& Bytes) {
        IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(QString::fromUtf8(Bytes));
        TDataHolder h;
        try {
            LoadMaskDocument(h, doc);
        } catch (const Exception&) {
            return 1;
        }
        return 0;
    };
    int errors = 0;
    // Tries each shorter beginning, from the empty text to one byte short. The cuts go by bytes,
    // so some fall inside a letter of several bytes, and fromUtf8() then puts in a replacement
    // character.
    for (qsizetype n = 0; n < text.size(); ++n)
        errors += attempt(text.left(n));
    EXPECT_GT(errors, text.size() / 2) << "most cut documents are refused";
    // A fixed seed gives the same mutations in each run, so a failure can be repeated.
    QRandomGenerator random(239);
    // Mostly characters with a meaning in XML, digits and letters of the boolean words, which are
    // more likely to reach the reader's special cases than random bytes.
    const QByteArray alphabet("<>/=\"' 0123456789-aeTFx\r\n");
    int loads = 0;
    for (int i = 0; i < 10000; ++i) {
        QByteArray m = text;
        // The upper bound is exclusive, so each round makes 1 to 3 changes. A removal takes at
        // most 7 bytes, 21 in all, so the text never becomes empty and the random position stays
        // valid.
        for (int k = int(random.bounded(1, 4)); k > 0; --k) {
            const qsizetype at = random.bounded(int(m.size()));
            switch (random.bounded(3)) {
            case 0: m[at] = alphabet[random.bounded(int(alphabet.size()))]; break;
            case 1: m.remove(at, random.bounded(1, 8)); break;
            default: m.insert(at, alphabet[random.bounded(int(alphabet.size()))]); break;
            }
        }
        loads += 1 - attempt(m);
    }
    // Both bounds together show that the mutations reached both outcomes; a loop in which all
    // texts failed, or none did, would test little.
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, 10000);
}

// ---------------------------------------------------------------------------
// Clipboard

TEST(MaskClipboard, ComponentsTravelUnderTheirFormatAndComeBack)
{
    const TDataHolder fixture = Fixture();
    const auto& sent = fixture.Pages[0].Components;
    IXmlDocumentPtr doc = NewMaskClipboardDocument([&](const IXmlNodePtr& Components) {
        // An ordinary edit and the code set with its list of link fields, so both simple values
        // and a list make the trip.
        for (const TMaskComponentData& d : {sent[1], sent[13]}) {
            IXmlNodePtr e = Components->Write(QStringLiteral("component"), QVariant());
            // The type is an attribute set by the caller; WriteMaskComponent() fills in the
            // elements below it. On reading, the type comes back as the callback's own argument.
            e->SetAttributes(QStringLiteral("type"), QString::number(int(d.Type)));
            WriteMaskComponent(e, d);
        }
    });
    // The name is spelled out here so that a change of the constant, which would cut the exchange
    // with programs using the old name, does not pass unnoticed.
    EXPECT_EQ(MaskClipboardFormat(), QStringLiteral("application/x-karbolinex-xarn-mask-components"));
    CopyMaskComponentsToClipboard(doc);
    ASSERT_TRUE(ClipboardHasMaskComponents());
    std::vector<TMaskComponentData> got;
    ReadMaskClipboardDocument(MaskComponentsFromClipboard(), [&](TmwComponentType Type, const IXmlNodePtr& E) {
        TMaskComponentData d;
        // The callback gets no version, so the records are read by the rules of the current file
        // version.
        ReadMaskComponent(E, Type, cMaskFileVersion, TMaskReadRules::Designer, d);
        got.push_back(d);
    });
    EXPECT_EQ(got, (std::vector<TMaskComponentData>{sent[1], sent[13]}));
    // Looks at the raw bytes under the format, past the reading functions, to check the XML
    // declaration and the root's name.
    const QString text = QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data(MaskClipboardFormat()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<db-mask-clipboard>")));
}

TEST(MaskClipboard, AnythingElseIsNoMaskClipboard)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("<db-mask-clipboard><components/></db-mask-clipboard>"));
    EXPECT_FALSE(ClipboardHasMaskComponents()) << "text alone is not the format";
    QMimeData other;
    // Well-formed XML under the right format, so the root's name alone has to be the reason for
    // the refusal.
    other.setData(MaskClipboardFormat(), "<?xml version=\"1.0\"?>\r\n<db-mask-file version=\"5\"/>\r\n");
    EXPECT_EQ(MaskComponentsFromMimeData(&other), nullptr) << "another root";
    QMimeData garbage;
    // Control characters and loose text are not XML. The answer is a null document, not an
    // exception.
    garbage.setData(MaskClipboardFormat(), "\x01\x02 nic");
    EXPECT_EQ(MaskComponentsFromMimeData(&garbage), nullptr);
    QMimeData huge;
    QByteArray big = "<db-mask-clipboard><components>";
    // The blanks alone fill the whole allowance and the tags push the data over it. The XML would
    // otherwise be well formed with the right root, so only its length can cause the refusal.
    big += QByteArray(cMaxMaskClipboardBytes, ' ');
    big += "</components></db-mask-clipboard>";
    huge.setData(MaskClipboardFormat(), big);
    EXPECT_EQ(MaskComponentsFromMimeData(&huge), nullptr) << "beyond the bound";
    EXPECT_EQ(MaskComponentsFromMimeData(nullptr), nullptr);
    // A clipboard document with a root of another name is refused on reading.
    IXmlDocumentPtr mask = TXmlDocument::Create(cMaskFileRoot);
    // The callback may be null here because the root is checked before any component is handed
    // over. This function raises an error for a wrong root, while reading from mime data answers
    // null.
    EXPECT_THROW(ReadMaskClipboardDocument(mask, nullptr), EMsg);
}

} // namespace maskdocumenttest
