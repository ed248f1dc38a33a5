/*
 * Tests the mask design components on a plain widget that stands in for a page. Place and
 * CreateMaskDesignComponent create components, XmlOf and LoadXml carry a component through its XML
 * text, and Rendered turns it into an image for pixel checks. Construction gives a component its
 * owner and name, while SetParent puts it on the page and gives it a tab order, and many tests
 * rely on that difference. Descriptions are tested against a real table and code-book manager,
 * whole masks through a holder that keeps pages of components. Parameterised suites run the same
 * checks over the component types with expected values listed beside them.
 */
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/tools/masks/MaskDesignComponents.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "support/StandInWorld.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace maskdesigntest {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A plain design surface standing in for a page of the mask page control:
// it places children in z-order and offers the data source of the record.
class TDesignPage : public QWidget, public IDesignSurface, public IMaskDesignPage
{
public:
    TDesignPage() { resize(400, 300); }
    void SetChildOrder(QWidget* Child, int Position) override { SetWidgetChildOrder(Child, Position); }
    // Descriptions look up field captions in this source. It is null until a test sets it, and a
    // component then shows the bare field name.
    IidaDataSourcePtr MaskDataSource() const override { return Source; }
    IidaDataSourcePtr Source;
};

template <class T>
T* Place(TDesignPage& Page)
{
    // The constructor makes the page the owner and chooses the name; SetParent then places the
    // component. The page deletes it, so callers keep a plain pointer.
    auto* c = new T(&Page);
    c->SetParent(&Page);
    return c;
}

QString XmlOf(TmwCustomComponent& C)
{
    // The root element only gives the component an element to write into, and LoadXml later reads
    // from the same root.
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("component"));
    C.SaveToXML(doc->DocumentElement());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc->SaveToStream(buffer);
    return QString::fromUtf8(buffer.data());
}

// A document of the UTF-8 bytes of Text: the text form of the kernel's XML
// documents is their bytes, not characters.
IXmlDocumentPtr DocumentOf(const QString& Text)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    QBuffer buffer;
    // The bytes are set before opening, because a QBuffer does not accept new data while it is
    // open.
    buffer.setData(Text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    doc->LoadFromStream(buffer);
    return doc;
}

// Reads the element text of a component (without the declaration) into C.
void LoadXml(TmwCustomComponent& C, const QString& Text, int Version = 5)
{
    // The document is a temporary that lives until the end of this statement, so the component
    // must not keep the element it reads from.
    C.LoadFromXML(DocumentOf(Text)->DocumentElement(), Version);
}

// ---------------------------------------------------------------------------
// Names

TEST(MaskDesignNames, TheSmallestFreeNumberOfTheTypesPrefix)
{
    TDesignPage page;
    TmwEdit* e1 = Place<TmwEdit>(page);
    TmwEdit* e2 = Place<TmwEdit>(page);
    TmwEdit* e3 = Place<TmwEdit>(page);
    EXPECT_EQ(e1->Name(), u("Edit1"));
    EXPECT_EQ(e2->Name(), u("Edit2"));
    EXPECT_EQ(e3->Name(), u("Edit3"));
    // This frees the number 2. The next edit takes 2 and not 4, and the one after it gets 4
    // because 1 to 3 are in use again.
    delete e2;
    EXPECT_EQ(Place<TmwEdit>(page)->Name(), u("Edit2"));
    EXPECT_EQ(Place<TmwEdit>(page)->Name(), u("Edit4"));
    EXPECT_EQ(Place<TmwLabel>(page)->Name(), u("Label1")) << "each type counts with its own prefix";
    // Edit1, Edit2, Edit3, Edit4 and Label1: the deleted component no longer counts.
    EXPECT_EQ(MaskComponentsOf(&page).size(), 5);
}

TEST(MaskDesignNames, ANameReadIsTakenOnlyWhenNoOtherComponentOfTheOwnerHasIt)
{
    TDesignPage page;
    TmwEdit* first = Place<TmwEdit>(page);
    TmwEdit* copy = Place<TmwEdit>(page);
    const QString text = XmlOf(*first);
    // The text holds the name Edit1, which the first component still has, so the copy reads
    // everything else but stays Edit2.
    LoadXml(*copy, text);
    EXPECT_EQ(copy->Name(), u("Edit2")) << "a pasted name already on the page is not taken";
    QString renamed = text;
    // If the text had no such element, replace would change nothing and the expectation for
    // "Ulice" would fail, so the replacement needs no check of its own.
    renamed.replace(u("<name>Edit1</name>"), u("<name>Ulice</name>"));
    LoadXml(*copy, renamed);
    EXPECT_EQ(copy->Name(), u("Ulice"));
    // Its own name is no obstacle.
    LoadXml(*copy, renamed);
    EXPECT_EQ(copy->Name(), u("Ulice"));
}

TEST(MaskDesignNames, ComponentsNeverPlacedGoWithTheirOwner)
{
    QPointer<TmwEdit> loose;
    {
        TDesignPage page;
        // Without SetParent the component has no parent widget, so Qt's parent and child relation
        // does not delete it. The page has to do so as its owner, and the QPointer shows whether
        // it did.
        loose = new TmwEdit(&page);
        EXPECT_EQ(loose->parentWidget(), nullptr);
        EXPECT_EQ(MaskComponentsOf(&page), QList<TmwCustomComponent*>{loose.data()});
    }
    EXPECT_TRUE(loose.isNull());
}

// ---------------------------------------------------------------------------
// Defaults

struct DefaultCase
{
    const char* Name;
    TmwComponentType Type;
    // The page is empty in each case, so this is the prefix of the type followed by 1.
    QString FirstName;
    QSize Size;
    // Null when the class has no caption.
    QVariant Caption;
    // Whether the class derives from TmwInteractiveVisualComponent and so has a tab order. The
    // label and the picture do not.
    bool Visual;
};
// gtest finds this function by argument-dependent lookup and prints the case's name in place of
// the raw bytes of the structure.
void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MaskDesignDefaults : public ::testing::TestWithParam<DefaultCase>
{};

TEST_P(MaskDesignDefaults, SizeNameCaptionFontAndTabOrder)
{
    const DefaultCase& c = GetParam();
    TDesignPage page;
    // Declared after the page, so the component is deleted first and the page finds nothing left
    // to delete when it goes.
    std::unique_ptr<TmwCustomComponent> comp(CreateMaskDesignComponent(c.Type, &page));
    ASSERT_TRUE(comp);
    EXPECT_EQ(comp->ComponentType(), c.Type);
    EXPECT_EQ(comp->Name(), c.FirstName);
    EXPECT_EQ(comp->size(), c.Size);
    // A null variant and an empty text are different here. Documentation has a caption that is
    // empty, while Edit has none at all.
    EXPECT_EQ(comp->GetProperties(mwpkCaption), c.Caption);
    EXPECT_FALSE(comp->Selected());
    EXPECT_EQ(comp->FontColor(), clWindowText);
    auto* visual = dynamic_cast<TmwInteractiveVisualComponent*>(comp.get());
    EXPECT_EQ(visual != nullptr, c.Visual);
    if (visual) {
        EXPECT_EQ(comp->font().family(), u("Verdana"));
        EXPECT_EQ(visual->TabOrder(), -1) << "not placed yet";
        EXPECT_FALSE(visual->ReadOnly());
        // Placing is what assigns the tab order: -1 before this call, 0 after it.
        comp->SetParent(&page);
        EXPECT_EQ(visual->TabOrder(), 0) << "the first on an empty page";
    } else
        EXPECT_NE(comp->font().family(), u("Verdana"));
    EXPECT_EQ(comp->font().pointSize(), 8);
    if (auto* win = dynamic_cast<TmwInteractiveWinComponent*>(comp.get())) {
        EXPECT_FALSE(win->Required());
    }
    if (auto* bound = dynamic_cast<TmwInteractiveComponent*>(comp.get())) {
        EXPECT_EQ(bound->FieldName(), QString());
    }
}

// The braces {} stand for a missing caption and u("") for an empty one. A new component type needs
// a row here to have its defaults checked.
INSTANTIATE_TEST_SUITE_P(
    MaskDesign, MaskDesignDefaults,
    ::testing::Values(DefaultCase{"Label", mwctLabel, u("Label1"), {50, 13}, u("Label: "), false},
                      DefaultCase{"Edit", mwctEdit, u("Edit1"), {150, 19}, {}, true},
                      DefaultCase{"SpinEdit", mwctSpinEdit, u("SpinEdit1"), {100, 19}, {}, true},
                      DefaultCase{"CheckBox", mwctCheckBox, u("CheckBox1"), {100, 13}, u("CheckBox"), true},
                      DefaultCase{"Date", mwctDate, u("Date1"), {100, 19}, {}, true},
                      DefaultCase{"Time", mwctTime, u("Time1"), {100, 19}, {}, true},
                      DefaultCase{"Memo", mwctMemo, u("Memo1"), {100, 71}, {}, true},
                      DefaultCase{"Picture", mwctPicture, u("Picture1"), {100, 100}, {}, false},
                      DefaultCase{"CodeFile", mwctCodeFile, u("CodeFile1"), {100, 19}, {}, true},
                      DefaultCase{"CodeBook", mwctCodeBook, u("CodeBook1"), {100, 19}, {}, true},
                      DefaultCase{"CommonCodeFile", mwctCommonCodeFile, u("CommonCodeFile1"), {100, 19}, {}, true},
                      DefaultCase{"Documentation", mwctDocumentation, u("Documentation1"), {25, 23}, u(""), true},
                      DefaultCase{"CompanyFile", mwctCompanyFile, u("CompanyFile1"), {100, 19}, {}, true},
                      DefaultCase{"CodeSet", mwctCodeSet, u("CodeSet1"), {100, 71}, {}, true}));

TEST(MaskDesignDefaults, NoComponentForTypeNone)
{
    TDesignPage page;
    EXPECT_EQ(CreateMaskDesignComponent(mwctNone, &page), nullptr);
    EXPECT_TRUE(MaskComponentsOf(&page).isEmpty());
}

// ---------------------------------------------------------------------------
// Tab order

TEST(MaskDesignTabOrder, DroppedAfterTheLastAndSwappedWhenSet)
{
    TDesignPage page;
    std::vector<TmwInteractiveVisualComponent*> placed;
    // Edits and check boxes alternate, so the numbering is seen to run across types. The cast
    // gives both branches of the conditional a common pointer type.
    for (int i = 0; i < 5; ++i)
        placed.push_back(i % 2 ? static_cast<TmwInteractiveVisualComponent*>(Place<TmwCheckBox>(page))
                               : Place<TmwEdit>(page));
    Place<TmwLabel>(page); // no place in the tab order
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(placed[size_t(i)]->TabOrder(), i);
    TmwSpinEdit* dropped = Place<TmwSpinEdit>(page);
    EXPECT_EQ(dropped->TabOrder(), 5);
    // The component moves from 5 to 2 and the one that had 2 gets 5. Nothing in between shifts, so
    // 1 and 3 stay where they are.
    dropped->SetTabOrder(2);
    EXPECT_EQ(dropped->TabOrder(), 2);
    EXPECT_EQ(placed[2]->TabOrder(), 5) << "the one that had 2 takes the old value";
    EXPECT_EQ(placed[1]->TabOrder(), 1);
    EXPECT_EQ(placed[3]->TabOrder(), 3);
}

TEST(MaskDesignTabOrder, ALargestValueAnywhereCountsNotTheNumberOfComponents)
{
    TDesignPage page;
    TmwEdit* a = Place<TmwEdit>(page);
    // Nobody else has 4, so this is a plain assignment. The next component gets 4 + 1 = 5, where
    // counting the components would have given 1.
    a->SetTabOrder(4);
    EXPECT_EQ(Place<TmwMemo>(page)->TabOrder(), 5);
}

TEST(MaskDesignTabOrder, ReadingStoresTheValueWithoutSwapping)
{
    TDesignPage page;
    TmwEdit* a = Place<TmwEdit>(page);
    TmwEdit* b = Place<TmwEdit>(page);
    ASSERT_EQ(b->TabOrder(), 1);
    QString text = XmlOf(*b);
    // Makes b claim the number that a already has. With SetTabOrder a would receive 1 in exchange;
    // reading leaves both at 0.
    text.replace(u("<tab-order>1</tab-order>"), u("<tab-order>0</tab-order>"));
    LoadXml(*b, text);
    EXPECT_EQ(b->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 0) << "the page's other components are read too: no swap";
}

// ---------------------------------------------------------------------------
// Property kinds

const std::vector<TmwPropertyKind> AllKinds = [] {
    std::vector<TmwPropertyKind> all;
    // Runs over the whole range from 0 to the count, so a new kind takes part in the tests below
    // as soon as the count includes it.
    for (int k = 0; k < cMaskPropertyKindCount; ++k)
        all.push_back(TmwPropertyKind(k));
    return all;
}();

// A value of each kind, different from every default.
QVariant SampleValue(TmwPropertyKind Kind)
{
    // The kinds test demands that the value differs from what the component starts with, so a
    // changed default may need a changed sample. A sample must also lie within the property's
    // limits, or it would not read back unchanged.
    switch (Kind) {
    case mwpkLeft: return 17;
    case mwpkTop: return 23;
    case mwpkWidth: return 140;
    case mwpkHeight: return 31;
    // Colours travel as signed 32-bit numbers, so the sample is cast the same way as the value
    // that is read back.
    case mwpkFontColor: return int(qint32(clHighlight));
    case mwpkFontName: return u("Courier New");
    case mwpkFontStyle: return QVariant::fromValue<uchar>(mwfsBold | mwfsStrikeOut);
    case mwpkFontSize: return 12;
    case mwpkReadOnly:
    case mwpkRequired:
    case mwpkPictureProportional:
    case mwpkPictureStretch:
    case mwpkPictureTransparent: return true;
    case mwpkSpinEditDecimal: return QVariant::fromValue<uchar>(3);
    case mwpkCheckBoxLayout: return QVariant::fromValue<uchar>(checkboxRight);
    case mwpkCodeFileType: return QVariant::fromValue<uchar>(cftVillage);
    case mwpkCCFDbLink: return QStringList{u("Obecné"), u("Obce")};
    // Two entries, so the value passes through both the splitting at the semicolon and the
    // joining.
    case mwpkCodeBookNames: return u("POCASI=Pocasi;SVETLO=Svetlo");
    // The number of the kind is part of the text, so two text properties of one component hold
    // different values and a mix-up between them shows.
    default: return u("Hodnota %1").arg(int(Kind));
    }
}

struct KindsCase
{
    const char* Name;
    TmwComponentType Type;
    // The exact set the component must report: a kind too many fails just like a missing one.
    TmwPropertyKinds Kinds;
};
void PrintTo(const KindsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MaskDesignKinds : public ::testing::TestWithParam<KindsCase>
{};

TEST_P(MaskDesignKinds, SupportedKindsTakeAndGiveTheirValuesOthersAreNull)
{
    const KindsCase& c = GetParam();
    TDesignPage page;
    std::unique_ptr<TmwCustomComponent> comp(CreateMaskDesignComponent(c.Type, &page));
    comp->SetParent(&page);
    EXPECT_TRUE(comp->PropertyKinds() == c.Kinds);
    for (TmwPropertyKind k : AllKinds) {
        // Adds the caption and number of the kind to any failure in this round, since the same
        // expectations run for each of them.
        SCOPED_TRACE(cMaskPropertyKindCaptions[size_t(k)].toStdString() + " " + std::to_string(int(k)));
        if (!c.Kinds.Contains(k)) {
            EXPECT_TRUE(comp->GetProperties(k).isNull());
            // The whole written text is compared, so a value that lands in some other property of
            // the component is noticed as well.
            const QString before = XmlOf(*comp);
            comp->SetProperties(k, SampleValue(k));
            EXPECT_EQ(XmlOf(*comp), before) << "an unsupported kind changes nothing";
            EXPECT_TRUE(comp->GetProperties(k).isNull());
            continue;
        }
        const QVariant was = comp->GetProperties(k);
        // Null is the sign of an unsupported kind, so a supported one must give a value even while
        // it is still at its default.
        EXPECT_FALSE(was.isNull());
        const QVariant value = SampleValue(k);
        // If the sample equalled the starting value, the check after setting it would pass even
        // when nothing was stored.
        EXPECT_NE(was, value);
        comp->SetProperties(k, value);
        EXPECT_EQ(comp->GetProperties(k), value);
    }
}

// The sets start from the shared groups and add or take away single kinds. Documentation and
// CodeSet lose the plain field name, and their fields are named by kinds of their own.
INSTANTIATE_TEST_SUITE_P(
    MaskDesign, MaskDesignKinds,
    ::testing::Values(
        KindsCase{"Label", mwctLabel, MaskPositionKinds() + MaskFontKinds() + mwpkCaption},
        KindsCase{"Edit", mwctEdit, MaskEditKinds()},
        KindsCase{"SpinEdit", mwctSpinEdit, MaskEditKinds() + mwpkSpinEditDecimal},
        KindsCase{"CheckBox", mwctCheckBox, MaskVisualKinds() + mwpkCaption + mwpkCheckBoxLayout},
        KindsCase{"Date", mwctDate, MaskEditKinds()}, KindsCase{"Time", mwctTime, MaskEditKinds()},
        KindsCase{"Memo", mwctMemo, MaskEditKinds()},
        KindsCase{"Picture", mwctPicture,
                  MaskPositionKinds() + mwpkFieldName + mwpkPictureProportional + mwpkPictureStretch +
                      mwpkPictureTransparent},
        KindsCase{"CodeFile", mwctCodeFile, MaskEditKinds() + mwpkCodeFileType},
        KindsCase{"CodeBook", mwctCodeBook, MaskEditKinds() + mwpkCodeBookName},
        KindsCase{"CommonCodeFile", mwctCommonCodeFile,
                  MaskEditKinds() + mwpkCCFDbLink + mwpkCCFLinkCodeName + mwpkCCFLinkFieldCode + mwpkCCFLinkFieldName},
        KindsCase{"Documentation", mwctDocumentation,
                  MaskVisualKinds() - mwpkFieldName + mwpkCaption + mwpkDocKindFielName + mwpkDocLevelFieldName +
                      mwpkDocSpecifFieldName + mwpkDocNumberFieldName},
        KindsCase{"CompanyFile", mwctCompanyFile, MaskEditKinds() + mwpkCompanyCodeBookName + mwpkCompanyLinkFieldName},
        KindsCase{"CodeSet", mwctCodeSet, MaskEditKinds() - mwpkFieldName + mwpkCodeBookNames}));

TEST(MaskDesignKinds, TheGroupsOfKinds)
{
    // The groups are spelled out here because the suite above uses them for its expected values.
    // An error in a group could otherwise appear on both sides and cancel out.
    EXPECT_TRUE(MaskPositionKinds() == (TmwPropertyKinds{mwpkLeft, mwpkTop, mwpkWidth, mwpkHeight}));
    EXPECT_TRUE(MaskVisualKinds() == (TmwPropertyKinds{mwpkLeft, mwpkTop, mwpkWidth, mwpkHeight, mwpkFieldName,
                                                       mwpkFontColor, mwpkFontName, mwpkFontStyle, mwpkFontSize,
                                                       mwpkReadOnly}));
    EXPECT_TRUE(MaskEditKinds() == MaskVisualKinds() + mwpkRequired);
}

TEST(MaskDesignKinds, ValuesGoWhereTheyBelong)
{
    TDesignPage page;
    TmwEdit* e = Place<TmwEdit>(page);
    e->SetProperties(mwpkLeft, 30);
    e->SetProperties(mwpkWidth, 90);
    // Only left and width were set. Top stays at 0 and the height at the edit's default of 19.
    EXPECT_EQ(e->geometry(), QRect(30, 0, 90, 19));
    EXPECT_EQ(e->Handler()->ComponentRect(), e->geometry()) << "the handler follows the bounds";
    e->SetProperties(mwpkFontStyle, QVariant::fromValue<uchar>(mwfsItalic | mwfsUnderline));
    EXPECT_TRUE(e->font().italic());
    EXPECT_TRUE(e->font().underline());
    EXPECT_FALSE(e->font().bold());
    e->SetProperties(mwpkFontColor, int(qint32(clRed)));
    EXPECT_EQ(e->FontColor(), clRed);
    e->SetProperties(mwpkFontColor, int(qint32(clBtnFace)));
    EXPECT_EQ(e->FontColor(), clBtnFace) << "system colours come as negative numbers";
    // 0xFF00000F read as a signed number is -16777201, so the value must keep its sign and must
    // not be masked to the three colour bytes.
    EXPECT_EQ(e->GetProperties(mwpkFontColor).toInt(), qint32(0xFF00000F));
    // Text is accepted for a truth value as well, not just a boolean variant.
    e->SetProperties(mwpkRequired, u("True"));
    EXPECT_TRUE(e->Required());
    // Text that is no number throws, and the position must be untouched afterwards.
    EXPECT_THROW(e->SetProperties(mwpkTop, u("nahoře")), EConvertError);
    EXPECT_EQ(e->y(), 0);

    TmwSpinEdit* s = Place<TmwSpinEdit>(page);
    // A value above the limit is not refused but lowered: 40 becomes 18.
    s->SetProperties(mwpkSpinEditDecimal, 40);
    EXPECT_EQ(s->Decimal(), 18) << "at most 18 decimal places";
}

TEST(MaskDesignKinds, CodeBookNamesSplitAtSemicolonsAndJoinBack)
{
    TDesignPage page;
    TmwCodeSet* set = Place<TmwCodeSet>(page);
    set->SetProperties(mwpkCodeBookNames, u("A=x;B=y"));
    EXPECT_EQ(set->CodeBooksLinkFields(), (QStringList{u("A=x"), u("B=y")}));
    EXPECT_EQ(set->GetProperties(mwpkCodeBookNames).toString(), u("A=x;B=y"));
    // An empty text has to give an empty list, not a list with one empty entry.
    set->SetProperties(mwpkCodeBookNames, QString());
    EXPECT_TRUE(set->CodeBooksLinkFields().isEmpty());
}

TEST(MaskDesignKinds, TheDatabaseLinkTakesTheTwoStrings)
{
    TDesignPage page;
    TmwCommonCodeFile* c = Place<TmwCommonCodeFile>(page);
    EXPECT_EQ(c->GetProperties(mwpkCCFDbLink).toStringList(), (QStringList{QString(), QString()}));
    c->SetProperties(mwpkCCFDbLink, QStringList{u("Obecné"), u("Obce")});
    EXPECT_EQ(c->LinkDatabaseName(), u("Obecné"));
    EXPECT_EQ(c->LinkTableName(), u("Obce"));
    // A list with one string clears the table name. "Obce" from the call before must not survive
    // next to the new database.
    c->SetProperties(mwpkCCFDbLink, QStringList{u("Jen databáze")});
    EXPECT_EQ(c->LinkDatabaseName(), u("Jen databáze"));
    EXPECT_EQ(c->LinkTableName(), QString());
}

TEST(MaskDesignKinds, TheConstantTables)
{
    EXPECT_EQ(cMaskPropertyKindCaptions[mwpkNone], u("???"));
    EXPECT_EQ(cMaskPropertyKindCaptions[mwpkCheckBoxLayout], u("Pozice zaškrtávátka"));
    EXPECT_EQ(cMaskPropertyKindCaptions[mwpkCodeBookNames], u("Číselník > Položka"));
    // The comparison with mwpkLeft and mwpkHeight covers the position kinds only as long as they
    // stay next to each other in the enumeration.
    for (TmwPropertyKind k : AllKinds)
        EXPECT_EQ(cMaskPropertyKindFormats[size_t(k)],
                  k >= mwpkLeft && k <= mwpkHeight ? u("0") : QString()) << int(k);
    EXPECT_EQ(cMaskPropertyGroupCaptions[mwpgFont], u("Písmo"));
    EXPECT_EQ(cMaskFontStyleNames[3], u("Přeškrtnuté"));
    EXPECT_EQ(cMaskCheckBoxLayoutNames[checkboxRight], u("Vpravo"));
    EXPECT_EQ(cMaskCodeFileTypeNames[cftSector], u("oblastí vlivu"));
}

// ---------------------------------------------------------------------------
// Field types

TEST(MaskDesignFieldTypes, PerClass)
{
    TDesignPage page;
    // Named lists, because the common code file takes the union of both while the edit and the
    // spin edit take one each.
    const TidaFieldTypes numbers{idaAutoInc, idaByte,  idaWord16, idaWord32, idaInt8,    idaInt16,
                                 idaInt32,   idaInt64, idaSingle, idaDouble, idaExtended};
    const TidaFieldTypes texts{idaUniChar, idaUniString, idaAnsiChar, idaAnsiString};
    const std::vector<std::pair<TmwComponentType, TidaFieldTypes>> expected = {
        {mwctEdit, texts},
        {mwctSpinEdit, numbers},
        {mwctCheckBox, {idaBoolean}},
        {mwctDate, {idaDate, idaDateTime}},
        {mwctTime, {idaTime, idaDateTime}},
        {mwctMemo, {idaUniText, idaAnsiText}},
        {mwctPicture, {idaPicture}},
        {mwctCodeFile, {idaInt32}},
        {mwctCodeBook, {idaInt16, idaInt32}},
        {mwctCommonCodeFile, numbers + texts},
        {mwctDocumentation, {idaByte, idaWord16, idaInt32}},
        {mwctCompanyFile, {idaWord32}},
        {mwctCodeSet, {idaInt16, idaInt32, idaInt64, idaUniText, idaAnsiText}},
    };
    for (const auto& [type, types] : expected) {
        std::unique_ptr<TmwCustomComponent> c(CreateMaskDesignComponent(type, &page));
        auto* bound = dynamic_cast<TmwInteractiveComponent*>(c.get());
        // Fatal, because the next statement dereferences the pointer. The number in the message
        // tells which type failed.
        ASSERT_TRUE(bound) << int(type);
        EXPECT_TRUE(bound->UsedFieldTypes() == types) << int(type);
    }
    // The label has no list of field types to compare, since it does not derive from
    // TmwInteractiveComponent.
    std::unique_ptr<TmwCustomComponent> label(CreateMaskDesignComponent(mwctLabel, &page));
    EXPECT_EQ(dynamic_cast<TmwInteractiveComponent*>(label.get()), nullptr) << "a label is bound to no field";
}

TEST(MaskDesignFieldTypes, TheCodeFileTakesUnsignedNumbersOnlyForUsers)
{
    TDesignPage page;
    TmwCodeFile* f = Place<TmwCodeFile>(page);
    // Walks the enumeration from its first to its last value used here, so every code file type
    // between them is tried on the same component.
    for (int t = cftStreet; t <= cftVillage; ++t) {
        f->SetCodeFileType(TmwCodeFileType(t));
        EXPECT_TRUE(f->UsedFieldTypes() == (t == cftUser ? TidaFieldTypes{idaWord32} : TidaFieldTypes{idaInt32}))
            << t;
    }
}

TEST(MaskDesignFieldTypes, TheDocumentationFollowsTheFieldBeingEdited)
{
    TDesignPage page;
    TmwDocumentation* d = Place<TmwDocumentation>(page);
    EXPECT_EQ(d->ActiveKindField(), mwpkNone);
    const std::vector<std::pair<TmwPropertyKind, TidaFieldTypes>> expected = {
        {mwpkDocKindFielName, {idaByte}},
        {mwpkDocLevelFieldName, {idaWord16}},
        {mwpkDocSpecifFieldName, {idaInt32}},
        {mwpkDocNumberFieldName, {idaInt32}},
        {mwpkNone, {idaByte, idaWord16, idaInt32}},
    };
    // The rows run on one component, and the last one goes back to mwpkNone. That shows the full
    // list returns after a narrower one has been active.
    for (const auto& [kind, types] : expected) {
        d->SetActiveKindField(kind);
        EXPECT_TRUE(d->UsedFieldTypes() == types) << int(kind);
    }
}

// ---------------------------------------------------------------------------
// Descriptions: field captions from a real table, code-book captions from
// the code-book manager of the thread.

const TidaFields AccidentFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo nehody"),
    TidaField::Make("Street", "", idaUniString, 40, fmData, "Ulice"),
    TidaField::Make("Hurt", "", idaInt32, 0, fmData, ""),
    TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
    TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
    TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
    TidaField::Make("Weather", "", idaInt16, 0, fmData, "Počasí"),
});

// Runs the engine for tests that need real field definitions. The page, its table and, on request,
// a code-book manager belong to the fixture.
class MaskDesignWorld : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    MaskDesignWorld() : TStandInWorld(u("Karbolinex"), u("AppData")) {}

    void SetUp() override
    {
        ASSERT_TRUE(Start({u("AppData")}));
        Install();
        // ooCanCreate lets the call create the table from the fields and indices passed with it
        // when it does not exist yet.
        Table = Ida->TableOpen(Session, u("AppData"), u("Nehody"), QString(), AccidentFields,
                               MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)}),
                               TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(Table) << Ida->GetLastErrorText().toStdString();
        Page.Source = Table;
    }
    void TearDown() override
    {
        // The thread's manager and the fixture's own reference both have to go, as have the page's
        // source and the table, before the engine is stopped. A reference left over would hold an
        // object of a stopped engine.
        CodeBookThreadMgr.reset();
        Books.reset();
        Page.Source.reset();
        Table.reset();
        Stop();
    }
    // A running code-book manager with two code books.
    void StartCodeBooks()
    {
        // Called only by tests that want captions of code books. Without it descriptions show the
        // book's bare name, which the cases ending in "Bare" rely on.
        TIdaError e;
        Books = TCodeBookMgr::Open(u("AppData"), u("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Books) << IdaErrorToStr(e).toStdString();
        // One record is written for each book, and it carries the caption that the descriptions
        // show later.
        for (const auto& [book, caption] : {std::pair{u("POCASI"), u("Počasí")}, std::pair{u("SVETLO"), u("Světlo")}}) {
            TCodeBookRec rec;
            rec.CodeBookName = book;
            rec.CodeBookCaption = caption;
            rec.Code = 1;
            rec.Text = u("jedna");
            ASSERT_TRUE(Books->Write(rec));
        }
        // Set after the records are written, so it is left alone when opening or writing fails.
        CodeBookThreadMgr = Books;
    }

    IidaTablePtr Table;
    ICodeBookMgrPtr Books;
    TDesignPage Page;
};

TEST_F(MaskDesignWorld, FieldCaptionsComeFromTheDefinitionElseTheName)
{
    TmwEdit* e = Place<TmwEdit>(Page);
    // With no field set, the description is the name, a colon and a space, and the space at the
    // end is part of the expectation.
    EXPECT_EQ(e->Description(), u("Edit1: "));
    e->SetFieldName(u("Street"));
    EXPECT_EQ(e->Description(), u("Edit1: Ulice"));
    e->SetFieldName(u("street"));
    EXPECT_EQ(e->Description(), u("Edit1: Ulice")) << "field names match without regard to case";
    e->SetFieldName(u("Hurt"));
    EXPECT_EQ(e->Description(), u("Edit1: Hurt")) << "an empty caption gives the name";
    e->SetFieldName(u("Missing"));
    EXPECT_EQ(e->Description(), u("Edit1: Missing"));
    e->SetFieldName(u("Street"));
    // The caption disappears at once when the source is gone, so it has to be looked up at each
    // call and cannot be kept from the one before.
    Page.Source.reset();
    EXPECT_EQ(e->Description(), u("Edit1: Street")) << "no data source: the name";
    Page.Source = Table;
    // The edit is owned by the page, hence the name Edit2, but has not been placed. It therefore
    // shows the field's name although the page has its source again.
    TmwEdit loose(&Page);
    loose.SetFieldName(u("Street"));
    EXPECT_EQ(loose.Description(), u("Edit2: Street")) << "not on the page yet";
}

struct DescriptionCase
{
    const char* Name;
    TmwComponentType Type;
    // Applied in the listed order after the component has been placed.
    std::vector<std::pair<TmwPropertyKind, QVariant>> Set;
    // Whether the code-book manager runs. The same properties with and without it show the caption
    // or the bare name of the book.
    bool CodeBooks;
    QString Expected;
};
void PrintTo(const DescriptionCase& c, std::ostream* os)
{
    *os << c.Name;
}

// MaskDesignWorld already derives from testing::Test. TestWithParam would bring in that base a
// second time, so only the parameter interface is added.
class MaskDesignDescriptions : public MaskDesignWorld, public ::testing::WithParamInterface<DescriptionCase>
{};

TEST_P(MaskDesignDescriptions, AsTheClassDescribesItself)
{
    const DescriptionCase& c = GetParam();
    if (c.CodeBooks)
        StartCodeBooks();
    std::unique_ptr<TmwCustomComponent> comp(CreateMaskDesignComponent(c.Type, &Page));
    comp->SetParent(&Page);
    for (const auto& [kind, value] : c.Set)
        comp->SetProperties(kind, value);
    // Compared as standard strings, so that a failure prints readable UTF-8 text.
    EXPECT_EQ(comp->Description().toStdString(), c.Expected.toStdString());
}

using KV = std::vector<std::pair<TmwPropertyKind, QVariant>>;
// The check box shows its caption even though a field is set. DocumentationAll sets its fields in
// a different order from the one expected, which fixes the output as kind, level, specification
// and number.
INSTANTIATE_TEST_SUITE_P(
    MaskDesign, MaskDesignDescriptions,
    ::testing::Values(
        DescriptionCase{"Label", mwctLabel, KV{{mwpkCaption, u("Datum:")}}, false, u("Label1: Datum:")},
        DescriptionCase{"CheckBox", mwctCheckBox, KV{{mwpkFieldName, u("Street")}}, false, u("CheckBox1: CheckBox")},
        DescriptionCase{"SpinEdit", mwctSpinEdit, KV{{mwpkFieldName, u("Id")}}, false, u("SpinEdit1: Číslo nehody")},
        DescriptionCase{"Picture", mwctPicture, KV{{mwpkFieldName, u("Hurt")}}, false, u("Picture1: Hurt")},
        DescriptionCase{"CommonCodeFile", mwctCommonCodeFile, KV{{mwpkFieldName, u("Street")}}, false,
                        u("CommonCodeFile1: Ulice")},
        DescriptionCase{"CodeFile", mwctCodeFile,
                        KV{{mwpkFieldName, u("Id")}, {mwpkCodeFileType, QVariant::fromValue<uchar>(cftDistrict)}},
                        false, u("CodeFile1: Číselník městských částí > Číslo nehody")},
        DescriptionCase{"CodeBookBare", mwctCodeBook, KV{{mwpkFieldName, u("Weather")}, {mwpkCodeBookName, u("POCASI")}},
                        false, u("CodeBook1: Číselník POCASI > Počasí")},
        DescriptionCase{"CodeBookCaption", mwctCodeBook,
                        KV{{mwpkFieldName, u("Weather")}, {mwpkCodeBookName, u("POCASI")}}, true,
                        u("CodeBook1: Číselník Počasí > Počasí")},
        DescriptionCase{"CompanyFile", mwctCompanyFile, KV{{mwpkFieldName, u("Hurt")}}, false,
                        u("CompanyFile1: Číselník firem > Hurt")},
        DescriptionCase{"DocumentationLevelOnly", mwctDocumentation, KV{{mwpkDocLevelFieldName, u("Level")}}, false,
                        u("Documentation1: Vrstva")},
        DescriptionCase{"DocumentationAll", mwctDocumentation,
                        KV{{mwpkDocNumberFieldName, u("Id")},
                           {mwpkDocKindFielName, u("Kind")},
                           {mwpkDocSpecifFieldName, u("Specif")},
                           {mwpkDocLevelFieldName, u("Level")}},
                        false, u("Documentation1: Druh, Vrstva, Specifikace, Číslo nehody")},
        DescriptionCase{"CodeSetBare", mwctCodeSet, KV{{mwpkCodeBookNames, u("POCASI=Weather;SVETLO=Hurt")}}, false,
                        u("CodeSet1: Číselník(y) POCASI=Weather;SVETLO=Hurt")},
        DescriptionCase{"CodeSetCaptions", mwctCodeSet, KV{{mwpkCodeBookNames, u("POCASI=Weather;SVETLO=Hurt")}}, true,
                        u("CodeSet1: Číselník(y) Počasí=Weather;Světlo=Hurt")}));

// ---------------------------------------------------------------------------
// Through a mask document

// Pages of design components, the design side of the mask page control.
class TDesignHolder : public IMaskDocumentHolder
{
public:
    // The pages are held by pointer, so a page keeps its address when the vector grows, and its
    // components can go on pointing to it. Pages, Captions and Active share one index and must
    // grow and shrink together.
    std::vector<std::unique_ptr<TDesignPage>> Pages;
    std::vector<QString> Captions, Active;
    int ActivePage = 0;
    QSize Size{420, 310};
    std::vector<std::pair<QString, TSelectMode>> Selections;

    void BeginLoad() override {}
    void EndLoad() override {}
    void ClearPages() override
    {
        Pages.clear();
        Captions.clear();
        Active.clear();
    }
    QSize MaskSize() const override { return Size; }
    void ResizeOwnerForm(int dw, int dh) override { Size += QSize(dw, dh); }
    int AddPage(const QString& Caption) override
    {
        Pages.push_back(std::make_unique<TDesignPage>());
        Captions.push_back(Caption);
        // An empty place for the name that PageLoaded fills in once the components of the page
        // have been read.
        Active.emplace_back();
        return int(Pages.size()) - 1;
    }
    void LoadComponent(int P, TmwComponentType Type, const IXmlNodePtr& Element, int Version) override
    {
        TmwCustomComponent* c = CreateMaskDesignComponent(Type, Pages[size_t(P)].get());
        c->SetParent(Pages[size_t(P)].get());
        // Set before LoadFromXML, since a component stored as selected fires the event while it is
        // being read. The name is taken at that moment, so it must have been read by then.
        c->OnSelectChange = [this](QWidget* Sender, TSelectMode Mode) {
            Selections.emplace_back(static_cast<TmwCustomComponent*>(Sender)->Name(), Mode);
        };
        c->LoadFromXML(Element, Version);
    }
    void PageLoaded(int P, const QString& Name) override { Active[size_t(P)] = Name; }
    void SetActivePageIndex(int Index) override { ActivePage = Index; }
    int PageCount() const override { return int(Pages.size()); }
    int ActivePageIndex() const override { return ActivePage; }
    QString PageCaption(int P) const override { return Captions[size_t(P)]; }
    QString PageActiveComponentName(int P) const override { return Active[size_t(P)]; }
    int ComponentCount(int P) const override { return int(MaskComponentsOf(Pages[size_t(P)].get()).size()); }
    TmwComponentType ComponentType(int P, int I) const override { return Component(P, I)->ComponentType(); }
    void SaveComponent(int P, int I, const IXmlNodePtr& E) const override { Component(P, I)->SaveToXML(E); }
    // Asks the page anew at each call, so an index is good only until a component is added or
    // removed.
    TmwCustomComponent* Component(int P, int I) const { return MaskComponentsOf(Pages[size_t(P)].get())[I]; }
};

// The stored text of a mask with one component of every type (CR LF lines).
QString FixtureText()
{
    // The included file supplies string literals that become the initialiser. The replacement puts
    // a CR before each LF, so the literals must not contain CR themselves.
    static const char* const text =
#include "MaskFixtureText.inc"
        ;
    return QString::fromUtf8(text).replace(u("\n"), u("\r\n"));
}

TEST(MaskDesignDocument, AMaskOfEveryTypeReadsAndWritesBackTheSameText)
{
    TDesignHolder holder;
    LoadMaskDocument(holder, DocumentOf(FixtureText()));
    ASSERT_EQ(holder.Pages.size(), 2u);
    const QList<TmwCustomComponent*> first = MaskComponentsOf(holder.Pages[0].get());
    // There are 14 types, so one of the 15 components repeats a type. The loop checks the first
    // 14, which stand in the order of the enumeration, and t - 1 turns the type into an index.
    ASSERT_EQ(first.size(), 15);
    for (int t = mwctLabel; t <= mwctCodeSet; ++t)
        EXPECT_EQ(first[t - 1]->ComponentType(), TmwComponentType(t));
    // Compared as complete text, so indentation, element order and line ends must also come back
    // unchanged.
    const QString text = QString::fromUtf8(MaskDocumentBytes(SaveMaskDocument(holder)));
    EXPECT_EQ(text.toStdString(), FixtureText().toStdString());
}

TEST(MaskDesignDocument, EveryClassKeepsItsSettingsThroughAFile)
{
    TDesignHolder written;
    written.AddPage(u("Nehoda"));
    TDesignPage& page = *written.Pages[0];
    for (int t = mwctLabel; t <= mwctCodeSet; ++t) {
        TmwCustomComponent* c = CreateMaskDesignComponent(TmwComponentType(t), &page);
        c->SetParent(&page);
        // Every kind is offered to every component. The unsupported ones are ignored, as the kinds
        // test shows, so no list per type is needed here.
        for (TmwPropertyKind k : AllKinds)
            c->SetProperties(k, SampleValue(k));
        // Set after the loop, which would otherwise put 17 back. Each component gets a left edge
        // of its own, so two components confused while reading would show.
        c->SetProperties(mwpkLeft, 10 * t);
    }
    // The twelve components with a tab order hold 0 to 11 by now, so 7 belongs to another one,
    // which takes this component's old number. The cast is unchecked and needs a visual component
    // at index 1.
    static_cast<TmwInteractiveVisualComponent*>(written.Component(0, 1))->SetTabOrder(7);
    written.Component(0, 2)->SetSelected(true);
    const karbo::test::TempDir dir;
    const QString path = dir.file(u("vse.mask"));
    ASSERT_TRUE(SaveMaskDocument(written)->SaveToFile(path));
    IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    ASSERT_TRUE(doc->LoadFromFile(path));
    TDesignHolder read;
    LoadMaskDocument(read, doc);
    ASSERT_EQ(read.Pages.size(), 1u);
    ASSERT_EQ(MaskComponentsOf(read.Pages[0].get()).size(), 14);
    for (int i = 0; i < 14; ++i) {
        TmwCustomComponent* w = written.Component(0, i);
        TmwCustomComponent* r = read.Component(0, i);
        SCOPED_TRACE(w->Name().toStdString());
        EXPECT_EQ(r->Name(), w->Name());
        EXPECT_EQ(r->geometry(), w->geometry());
        // Kinds that a component does not support are null on both sides and compare equal.
        for (TmwPropertyKind k : AllKinds)
            EXPECT_EQ(r->GetProperties(k), w->GetProperties(k)) << int(k);
        // The tab order is not among the property kinds, so it needs a comparison of its own.
        if (auto* v = dynamic_cast<TmwInteractiveVisualComponent*>(w)) {
            EXPECT_EQ(static_cast<TmwInteractiveVisualComponent*>(r)->TabOrder(), v->TabOrder());
        }
        EXPECT_EQ(r->Selected(), i == 2);
    }
    // Of the 14 components read, the unselected ones must fire nothing, because reading "not
    // selected" into a fresh component changes nothing.
    ASSERT_EQ(read.Selections.size(), 1u) << "one selection event, from the selected one";
    EXPECT_EQ(read.Selections[0].first, written.Component(0, 2)->Name());
}

TEST(MaskDesignDocument, SelectReadAsTrueSelectsThroughTheHandler)
{
    TDesignPage page;
    TmwMemo* m = Place<TmwMemo>(page);
    std::vector<TSelectMode> events;
    m->OnSelectChange = [&](QWidget* Sender, TSelectMode Mode) {
        EXPECT_EQ(Sender, m);
        events.push_back(Mode);
    };
    QString text = XmlOf(*m);
    text.replace(u("<select>False</select>"), u("<select>true</select>"));
    // Set before reading, because the mode that is current at that moment is the one the event
    // reports.
    m->SetSelectMode(smAdd);
    LoadXml(*m, text);
    EXPECT_TRUE(m->Selected());
    EXPECT_TRUE(m->Handler()->Selected());
    EXPECT_EQ(events, std::vector<TSelectMode>{smAdd});
    LoadXml(*m, text);
    EXPECT_EQ(events.size(), 1u) << "selecting the selected fires nothing";
    // "0" is accepted as false, as "true" in lower case was accepted above. Losing the selection
    // fires an event too, the second one.
    text.replace(u("<select>true</select>"), u("<select>0</select>"));
    LoadXml(*m, text);
    EXPECT_FALSE(m->Selected());
    EXPECT_EQ(events.size(), 2u);
}

TEST(MaskDesignDocument, VersionOneKeepsTheDefaultFontAndVersionTwoTheDecimalPlaces)
{
    TDesignPage page;
    TmwSpinEdit* s = Place<TmwSpinEdit>(page);
    s->SetDecimal(4);
    QString text = XmlOf(*s);
    text.replace(u("<name>Verdana</name>"), u("<name>Arial</name>"));
    // The text holds 4 decimal places and Arial. With the component back at 2 and Verdana, each
    // later check can tell whether a value was read or skipped.
    s->SetDecimal(2);
    LoadXml(*s, text, 1);
    EXPECT_EQ(s->font().family(), u("Verdana")) << "no fonts before version 2";
    EXPECT_EQ(s->Decimal(), 2) << "no decimal places before version 3";
    LoadXml(*s, text, 3);
    EXPECT_EQ(s->font().family(), u("Arial"));
    EXPECT_EQ(s->Decimal(), 4);
}

TEST(MaskDesignDocument, AFaultyElementLeavesTheComponentAsItWas)
{
    TDesignPage page;
    TmwCodeBook* b = Place<TmwCodeBook>(page);
    b->SetCodeBookName(u("POCASI"));
    QString text = XmlOf(*b);
    text.replace(u("<code-book-name>POCASI</code-book-name>"), u("<code-book-name>SVETLO</code-book-name>"));
    // The code book's name in the text is valid and only the position is faulty. That the old name
    // survives shows that nothing is taken over until the whole element has been read.
    text.replace(u("<left>0</left>"), u("<left>vlevo</left>"));
    EXPECT_THROW(LoadXml(*b, text), EConvertError);
    EXPECT_EQ(b->CodeBookName(), u("POCASI"));
    QString missing = XmlOf(*b);
    missing.remove(u("<required>False</required>"));
    try {
        LoadXml(*b, missing);
        // Reached only when no exception was thrown, since a missing element must not be passed
        // over in silence.
        ADD_FAILURE() << "a missing element is an error";
    } catch (const EMsg& e) {
        // The message has to name both the element and the component, so that the faulty place in
        // a mask can be found.
        EXPECT_TRUE(e.Message().contains(u("required"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(u("CodeBook1"))) << e.Message().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Painting

QImage Rendered(QWidget& W)
{
    // Converted to a format without transparency, so that single pixels can be compared exactly
    // with opaque colours.
    return W.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor Colour(TColor C)
{
    // QColor compares the colour model along with the values, so the colour is brought to RGB, the
    // model in which pixelColor delivers its result.
    return TColorToQColor(C).toRgb();
}

TEST(MaskDesignPainting, TheEditShowsItsStateColour)
{
    TDesignPage page;
    TmwEdit* e = Place<TmwEdit>(page);
    e->SetBounds(0, 0, 150, 19);
    // The first point lies near the right end, clear of the short description, and shows the
    // background. The second is in the second pixel column and shows the inner frame.
    const QPoint inside(140, 9);
    const QPoint middleFrame(1, 9);
    EXPECT_EQ(Rendered(*e).pixelColor(inside), Colour(GetEditStateColor(false, false, true, false, false, false)));
    const QColor plainFrame = Rendered(*e).pixelColor(middleFrame);

    e->SetRequired(true);
    EXPECT_EQ(Rendered(*e).pixelColor(inside), Colour(ColorProfile.EditRequiredColor));
    // Each state is switched off again before the next is tried, so that the colours are seen one
    // at a time.
    e->SetRequired(false);

    e->SetSelected(true);
    const QImage selected = Rendered(*e);
    EXPECT_EQ(selected.pixelColor(inside), Colour(ColorProfile.EditFocusedColor));
    EXPECT_EQ(selected.pixelColor(middleFrame),
              Colour(GetEditStateInnerFrameColor(true, false, true, false, false, false)));
    EXPECT_NE(selected.pixelColor(middleFrame), plainFrame) << "the selection shows in the frame";
    e->SetSelected(false);

    e->SetReadOnly(true);
    EXPECT_EQ(Rendered(*e).pixelColor(inside), Colour(ColorProfile.EditReadOnlyColor));
}

TEST(MaskDesignPainting, TheSpinEditHasTwoStackedButtons)
{
    TDesignPage page;
    TmwSpinEdit* s = Place<TmwSpinEdit>(page);
    // H = 19: each button 14 wide and 7 high, 2 pixels inside the edges.
    EXPECT_EQ(s->ButtonRect(), QRect(84, 2, 14, 14));
    const QImage image = Rendered(*s);
    const QColor button = Colour(ColorProfile.ButtonColor), frame = Colour(ColorProfile.FrameColor);
    EXPECT_EQ(image.pixelColor(85, 3), button);
    EXPECT_EQ(image.pixelColor(85, 10), button);
    EXPECT_EQ(image.pixelColor(84, 2), frame);
    EXPECT_EQ(image.pixelColor(90, 8), frame) << "the upper button's lower edge";
    EXPECT_EQ(image.pixelColor(90, 9), frame) << "the lower button's upper edge";
    EXPECT_EQ(image.pixelColor(90, 15), frame);
    EXPECT_NE(image.pixelColor(83, 3), button) << "nothing left of the buttons";
    // Counts the pixels that are exactly black. The two areas passed to it lie inside the button
    // frames, so a frame cannot be taken for a triangle.
    auto blackIn = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::black);
        return n;
    };
    EXPECT_GT(blackIn(QRect(85, 3, 12, 5)), 0) << "the upward triangle";
    EXPECT_GT(blackIn(QRect(85, 10, 12, 5)), 0) << "the downward triangle";
}

TEST(MaskDesignPainting, TheCodeBookButtonSpansTheFullHeightAndShortensTheDescription)
{
    TDesignPage page;
    TmwCodeBook* b = Place<TmwCodeBook>(page);
    b->SetCodeBookName(u("ČÍSELNÍK S VELMI DLOUHÝM NÁZVEM, KTERÝ SE NEVEJDE"));
    b->SetFieldName(u("PoložkaSeJménemDelšímNežKomponenta"));
    EXPECT_EQ(b->ButtonRect(), QRect(87, 0, 13, 19));
    // 3 pixels are left free on either side and 13 go to the button: 100 - 6 - 13 = 81, so the
    // text may use columns 3 to 83.
    EXPECT_EQ(b->DescriptionRect(), QRect(3, 3, 100 - 6 - 13, 13));
    const QImage image = Rendered(*b);
    const QColor button = Colour(ColorProfile.ButtonColor), frame = Colour(ColorProfile.FrameColor);
    EXPECT_EQ(image.pixelColor(90, 0), frame) << "flush with the top edge";
    EXPECT_EQ(image.pixelColor(90, 18), frame) << "flush with the bottom edge";
    EXPECT_EQ(image.pixelColor(90, 1), button);
    EXPECT_EQ(image.pixelColor(99, 9), frame);
    // The text runs to the description's right edge and no further.
    const QColor text = Colour(clWindowText);
    // The first counter takes whatever differs from the background in columns 60 to 83, the second
    // only the exact text colour in columns 84 to 86, between the text and the button.
    int inText = 0, pastText = 0;
    for (int y = 3; y < 16; ++y) {
        for (int x = 60; x <= b->DescriptionRect().right(); ++x)
            inText += image.pixelColor(x, y) != Colour(GetEditStateColor(false, false, true, false, false, false));
        for (int x = b->DescriptionRect().right() + 1; x < 87; ++x)
            pastText += image.pixelColor(x, y) == text;
    }
    EXPECT_GT(inText, 0) << "the long description fills its rectangle";
    EXPECT_EQ(pastText, 0);

    // An edit of the same size has no button: its text runs on.
    TmwEdit* e = Place<TmwEdit>(page);
    e->SetBounds(0, 0, 100, 19);
    // The doubled name is too long for the edit as well, but without a button the width is 100 - 6
    // = 94.
    e->SetFieldName(b->FieldName() + b->FieldName());
    EXPECT_TRUE(e->ButtonRect().isEmpty());
    EXPECT_EQ(e->DescriptionRect(), QRect(3, 3, 94, 13));
}

// How many pixels of Rect have exactly that colour.
int CountColour(const QImage& Image, const QRect& Rect, const QColor& Colour)
{
    // The right and bottom of a QRect are the last column and row inside it, hence the <= in both
    // loops. An empty rectangle gives 0.
    int n = 0;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            n += Image.pixelColor(x, y) == Colour;
    return n;
}

TEST(MaskDesignPainting, TheDateTimeAndDocumentationButtonsShowTheirPictures)
{
    TDesignPage page;
    // The calendar's red head is in the left half of its picture only.
    TmwDateEdit* d = Place<TmwDateEdit>(page);
    EXPECT_GT(CountColour(Rendered(*d), d->ButtonRect(), QColor(0xb0, 0x30, 0x30)), 0);
    TmwTimeEdit* t = Place<TmwTimeEdit>(page);
    const QImage time = Rendered(*t);
    // The clock must show none of the calendar's red, which would appear if both buttons drew the
    // same picture.
    EXPECT_EQ(CountColour(time, t->ButtonRect(), QColor(0xb0, 0x30, 0x30)), 0);
    EXPECT_GT(CountColour(time, t->ButtonRect().adjusted(1, 1, -1, -1), QColor(Qt::white)), 0) << "the clock's face";
    TmwDocumentation* doc = Place<TmwDocumentation>(page);
    const QImage button = Rendered(*doc);
    EXPECT_GT(CountColour(button, doc->rect(), QColor(0x1d, 0x5f, 0xa8)), 0) << "the document's lines";
    EXPECT_EQ(button.pixelColor(0, 0), Colour(clBtnHighlight)) << "a raised frame";
    // The component is 25 by 23 pixels, so this is its bottom right corner, in shadow opposite the
    // light one at the top left.
    EXPECT_EQ(button.pixelColor(24, 22), Colour(clBtnShadow));
}

struct ButtonCase
{
    const char* Name;
    TmwComponentType Type;
    // An empty rectangle stands for a component without a button.
    QRect Button;
};
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.Name;
}
class MaskDesignButtons : public ::testing::TestWithParam<ButtonCase>
{};

TEST_P(MaskDesignButtons, AreaAtTheRightEdgeAndTheDescriptionBesideIt)
{
    const ButtonCase& c = GetParam();
    TDesignPage page;
    std::unique_ptr<TmwCustomComponent> comp(CreateMaskDesignComponent(c.Type, &page));
    comp->SetParent(&page);
    // A height other than the default of 19 shows how the button grows with the component.
    comp->SetBounds(0, 0, 100, 25);
    auto* win = dynamic_cast<TmwInteractiveWinComponent*>(comp.get());
    ASSERT_TRUE(win);
    EXPECT_EQ(win->ButtonRect(), c.Button);
    // The free width of 94 less the button: 94 - 17 = 77 for the date, the full 94 for an edit.
    // The height is 25 - 6 = 19.
    EXPECT_EQ(win->DescriptionRect(), QRect(3, 3, 94 - c.Button.width(), 19));
    if (!c.Button.isEmpty()) {
        EXPECT_EQ(Rendered(*comp).pixelColor(c.Button.left(), c.Button.top() + 1), Colour(ColorProfile.FrameColor));
    }
}

// Most of the buttons end 2 pixels before the right edge, as 81 + 17 = 98 does, while the code
// book's reaches it with 87 + 13 = 100. The spin edit has two buttons of (25 - 4) / 2 = 10 pixels
// in height, which makes its area 20 by 20.
INSTANTIATE_TEST_SUITE_P(MaskDesign, MaskDesignButtons,
                         ::testing::Values(ButtonCase{"SpinEdit", mwctSpinEdit, QRect(78, 2, 20, 20)},
                                           ButtonCase{"Date", mwctDate, QRect(81, 2, 17, 21)},
                                           ButtonCase{"Time", mwctTime, QRect(81, 2, 17, 21)},
                                           ButtonCase{"CodeFile", mwctCodeFile, QRect(77, 2, 21, 21)},
                                           ButtonCase{"CommonCodeFile", mwctCommonCodeFile, QRect(77, 2, 21, 21)},
                                           ButtonCase{"CompanyFile", mwctCompanyFile, QRect(77, 2, 21, 21)},
                                           ButtonCase{"CodeBook", mwctCodeBook, QRect(87, 0, 13, 25)},
                                           ButtonCase{"Edit", mwctEdit, QRect()},
                                           ButtonCase{"Memo", mwctMemo, QRect()},
                                           ButtonCase{"CodeSet", mwctCodeSet, QRect()}));

TEST(MaskDesignPainting, TheLabelAndTheCheckBoxOnTheLabelBackground)
{
    TDesignPage page;
    TmwLabel* l = Place<TmwLabel>(page);
    // An empty caption leaves nothing but the background to be seen at the corner.
    l->SetCaption(QString());
    EXPECT_EQ(Rendered(*l).pixelColor(0, 0), Colour(ColorProfile.PanelColor));
    TmwCheckBox* c = Place<TmwCheckBox>(page);
    c->SetBounds(0, 0, 100, 17);
    const QImage left = Rendered(*c);
    // This point lies inside the box, whose filling differs from the panel colour around it. The
    // point near the opposite edge shows that there is no box on that side.
    EXPECT_EQ(left.pixelColor(3, 12), Colour(clWindow)) << "the box on the left";
    EXPECT_EQ(left.pixelColor(95, 8), Colour(ColorProfile.PanelColor));
    // The same component is painted again, so the layout must take effect without creating a new
    // one.
    c->SetLayout(checkboxRight);
    const QImage right = Rendered(*c);
    EXPECT_EQ(right.pixelColor(96, 12), Colour(clWindow)) << "the box on the right";
    EXPECT_EQ(right.pixelColor(5, 8), Colour(ColorProfile.PanelColor));
}

// ---------------------------------------------------------------------------
// Label width

TEST(MaskDesignLabel, TheWidthFollowsTheTextWhenTheCaptionOrTheFontChanges)
{
    TDesignPage page;
    TmwLabel* l = Place<TmwLabel>(page);
    // The starting width is a fixed 50, not measured from the default caption. Fitting begins with
    // the first change.
    ASSERT_EQ(l->size(), QSize(50, 13));
    const QString text = u("Počet zraněných osob: ");
    l->SetProperties(mwpkCaption, text);
    // Measured with the label's own font at run time, because text widths differ between machines.
    EXPECT_EQ(l->width(), QFontMetrics(l->font()).horizontalAdvance(text));
    EXPECT_EQ(l->height(), 13) << "the height stays";
    const int small = l->width();
    l->SetProperties(mwpkFontSize, 16);
    EXPECT_EQ(l->width(), QFontMetrics(l->font()).horizontalAdvance(text));
    EXPECT_GT(l->width(), small);
    l->SetAutoSize(false);
    // The shorter caption would narrow the label if it were still fitted. The expected width is
    // that of the earlier, longer text.
    l->SetCaption(u("Krátký"));
    EXPECT_EQ(l->width(), QFontMetrics(l->font()).horizontalAdvance(text)) << "without automatic width it stays";
}

TEST(MaskDesignLabel, ReadingKeepsTheStoredWidth)
{
    TDesignPage page;
    TmwLabel* l = Place<TmwLabel>(page);
    l->SetCaption(u("Datum nehody: "));
    QString text = XmlOf(*l);
    // Matched by a pattern, because the width written depends on the font metrics of the machine.
    text.replace(QRegularExpression(u("<width>\\d+</width>")), u("<width>77</width>"));
    text.replace(u("<caption>Datum nehody: </caption>"), u("<caption>Úplně jiný a mnohem delší popis: </caption>"));
    text.replace(u("<size>8</size>"), u("<size>14</size>"));
    // The text brings a longer caption and a larger font, and either would widen the label through
    // its setter. The stored 77 must win over both.
    LoadXml(*l, text);
    EXPECT_EQ(l->Caption(), u("Úplně jiný a mnohem delší popis: "));
    EXPECT_EQ(l->font().pointSize(), 14);
    EXPECT_EQ(l->width(), 77);
}

} // namespace maskdesigntest
