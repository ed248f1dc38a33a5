// Preset creation templates in their XML form and on the clipboard: a tree
// written and read back, the reading rules of hand-written documents (the
// defaults, the version, the root, an unknown kind, elements that are no
// "mode"), icons kept or re-encoded, and the clipboard round trip on the
// offscreen platform.
#include "kernel/attributes/PresetItems.h"

#include "kernel/base/gui/GdiPicture.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ShownMessages.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace presetitemstest {

// Decodes UTF-8, which the accented captions in this file need to compare correctly. The
// parentheses matter: u("...") calls this function, while u'.' and u' ' below are plain character
// literals.
QString u(const char* s) { return QString::fromUtf8(s); }

// One line per item: "G caption", "S caption" or "M caption k/l/c" (kind,
// level, creation type; "-" for a mode without object); a group's children
// follow indented by a dot.
QStringList Lines(const TPresetItems& Items, int Depth = 0)
{
    // Items are listed depth first, each followed by its whole subtree, so one flat list
    // comparison checks both order and nesting. A text mode on level 7 with creation type 1,
    // inside a top-level group, gives ".M Název ulice 4/7/1".
    QStringList out;
    for (const TPresetItemPtr& i : Items) {
        QString line = QString(Depth, u'.');
        switch (i->ItemType) {
        case pitGroup:
            line += u("G ") + i->Caption;
            break;
        case pitSeparator:
            line += u("S ") + i->Caption;
            break;
        case pitMode:
            // The caption goes in even when empty, so a mode without one shows two spaces after
            // the M, as in "M  1/1/0".
            line += u("M ") + i->Caption + u' ' +
                    (i->GrfObject ? QStringLiteral("%1/%2/%3")
                                        .arg(i->GrfObject->GetIdt().Kind)
                                        .arg(i->GrfObject->GetLevel())
                                        .arg(int(i->CreateType))
                                  : u("-"));
            break;
        }
        if (i->Glyph)
            line += u(" +icon");
        out << line;
        // Runs for every item whatever its type; an item without children adds no lines.
        out << Lines(i->Children, Depth + 1);
    }
    return out;
}

// The object's attributes as the XML form writes them.
QString AttributesText(const IGrfObjectPtr& Obj)
{
    // A fresh document with a fixed root name makes the texts of two objects comparable as whole
    // strings.
    const IXmlDocumentPtr doc = TXmlDocument::Create(u("obj"));
    Obj->SaveAttributesXML(doc->DocumentElement());
    return doc->Text();
}

IGrfObjectPtr Object(uint8_t Kind, uint16_t Level)
{
    // The kind must belong to a class that implements IGrfObject, since the cast result is used
    // directly. Call this only after SetUp has registered the object classes.
    auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    obj->SetLayerType(ltGrf);
    obj->SetLevel(Level);
    return obj;
}

class PresetItems : public testing::Test
{
public:
    // Runs before each test body, so Sample() and the reading of modes with objects can create
    // them by kind.
    void SetUp() override { RegisterGrfObjectClasses(); }

    // A group "Silnice" holding a separator, a line mode on level 5 (colour
    // 4) and a text mode on level 7 created along the streets; then a
    // top-level area mode.
    static TPresetItems Sample()
    {
        TPresetItemPtr group = TPresetItem::NewGroup();
        group->Caption = u("Silnice");
        // No caption is set here, yet the expected lists show "Oddělovač": the tests rely on that
        // default.
        group->Children << TPresetItem::NewSeparator();
        TPresetItemPtr line = TPresetItem::NewMode();
        line->Caption = u("Dálnice");
        line->GrfObject = Object(2, 5);
        line->GrfObject->SetAttributeByKind(akLineColor, 4);
        group->Children << line;
        TPresetItemPtr text = TPresetItem::NewMode();
        text->Caption = u("Název ulice");
        // The only creation type set in the sample. It prints as 1 in the listings, while the line
        // and the area, left as NewMode made them, print 0.
        text->CreateType = pctByStreetNetwork;
        text->GrfObject = Object(4, 7);
        text->GrfObject->SetAttributeByKind(akTextDescription, u("Žižkov"));
        group->Children << text;
        TPresetItemPtr area = TPresetItem::NewMode();
        area->Caption = u("Park");
        area->GrfObject = Object(3, 9);
        return {group, area};
    }
    static IXmlDocumentPtr Written(const TPresetItems& Items)
    {
        const IXmlDocumentPtr doc = NewPresetDocument();
        WritePresetItems(doc->DocumentElement(), Items);
        return doc;
    }
};

TEST_F(PresetItems, ATreeWrittenAndReadBackKeepsItsItemsAndAttributes)
{
    const TPresetItems items = Sample();
    // Going through Text() and parsing again makes the test read the serialized form, not the node
    // tree that the writer built in memory.
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Written(items)->Text());
    const IXmlNodePtr root = doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), u("preset-create"));
    EXPECT_EQ(root->GetAttributes(u("version")).toString(), u("1"));
    const IXmlNodePtr group = PresetModeChild(root, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->ReadInteger(u("item-type"), 0, -1), 0);
    // The three are the separator, the line and the text, which sit in a nested "modes" element
    // and not directly under the group.
    EXPECT_EQ(group->Find(u("modes"))->NameCount(u("mode")), 3);
    // The values in their order, the separator without anything after its type.
    const IXmlNodePtr line = PresetModeChild(group->Find(u("modes")), 1);
    ASSERT_TRUE(line);
    // Comparing the full list of names fixes the order of the elements and also fails when an
    // extra one is written.
    QStringList names;
    for (int i = 0; i < line->ChildCount(); ++i)
        names << line->GetChildNodes(i)->Name();
    EXPECT_EQ(names, (QStringList{u("item-type"), u("caption"), u("create-type"), u("grf-object")}));
    EXPECT_EQ(PresetModeChild(group->Find(u("modes")), 0)->ChildCount(), 3);

    ASSERT_TRUE(CheckPresetDocument(doc));
    const TPresetItems read = ReadPresetItems(root);
    EXPECT_EQ(Lines(read), (QStringList{u("G Silnice"), u(".S Oddělovač"), u(".M Dálnice 2/5/0"),
                                        u(".M Název ulice 4/7/1"), u("M Park 3/9/0")}));
    // Children[1] is the line, as the separator takes index 0. Equal texts alone would also result
    // if saving dropped an attribute on both sides, so the next two checks ask for the colour and
    // the description by value.
    EXPECT_EQ(AttributesText(read[0]->Children[1]->GrfObject), AttributesText(items[0]->Children[1]->GrfObject));
    EXPECT_EQ(read[0]->Children[1]->GrfObject->GetAttributeByKind(akLineColor).toInt(), 4);
    EXPECT_EQ(read[0]->Children[2]->GrfObject->GetAttributeByKind(akTextDescription).toString(), u("Žižkov"));
}

struct TReadCase
{
    // Also used as the test name suffix, so it must be unique and consist of letters, digits and
    // underscores only.
    const char* name;
    const char* xml;
    QStringList lines;   // the items read
    // Independent of the refusal flag: a wrong root or an unknown kind raises an exception, while
    // a newer version raises none and only shows a message.
    const char* error;   // the exception raised, or ""
    bool refused;        // the newer-version message shown, nothing read
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TReadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.name; }

// Inherits the fixture for its SetUp, as several cases create objects by kind. The parameters are
// built before any SetUp runs, which is why they hold XML text and expected lines but no objects.
class PresetReading : public PresetItems, public testing::WithParamInterface<TReadCase>
{
};

TEST_P(PresetReading, HandWrittenDocumentsReadByTheRules)
{
    const TReadCase& c = GetParam();
    // The document's bytes as a file holds them (UTF-8 without declaration).
    auto doc = std::make_shared<TXmlDocument>();
    // Loading stays outside the try block, so the empty text of "no_root" must load without an
    // exception; the expected error has to come from the check that follows.
    doc->LoadFromBytes(QByteArray(c.xml));
    // Has to exist before the check, so that a message shown there is collected in Texts.
    TShownMessages shown;
    QString error;
    TPresetItems items;
    try {
        // Reading happens only after the check accepts the document. If reading throws, the
        // assignment never takes place and items stays empty, which is what "unknown_kind"
        // expects.
        if (CheckPresetDocument(doc))
            items = ReadPresetItems(doc->DocumentElement());
    } catch (const Exception& e) {
        error = e.Message();
    }
    // When nothing was thrown, error is still a null string; QString compares it equal to the
    // empty one made from "".
    EXPECT_EQ(error, u(c.error));
    // Checked in both directions: the version 2 document must show the message, and the others
    // must not.
    EXPECT_EQ(shown.Texts.contains(PresetNewerVersion), c.refused) << shown.Texts.join(u("|")).toStdString();
    EXPECT_EQ(Lines(items), c.lines);
}

// Missing values have defaults: in "no_version_read" the absent version is accepted and the absent
// create-type reads as 0, giving "M B 5/12/0". In "foreign_element_between_modes" the note carries
// an item type and a caption like a real mode, yet only the elements named "mode" produce lines,
// at the top level and inside "modes" alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetReading,
    testing::Values(
        TReadCase{"only_caption_is_a_separator",
                  "<preset-create version=\"1\"><mode><caption>Čára</caption></mode></preset-create>",
                  {u("S Čára")}, "", false},
        TReadCase{"version_2_refused",
                  "<preset-create version=\"2\"><mode><caption>A</caption></mode></preset-create>", {}, "", true},
        TReadCase{"version_1_read",
                  "<preset-create version=\"1\"><mode><item-type>0</item-type><caption>A</caption><modes/></mode>"
                  "</preset-create>",
                  {u("G A")}, "", false},
        TReadCase{"no_version_read",
                  "<preset-create><mode><item-type>1</item-type><caption>B</caption><grf-object><kind>5</kind>"
                  "<level>12</level></grf-object></mode></preset-create>",
                  {u("M B 5/12/0")}, "", false},
        TReadCase{"root_sql_query", "<sql-query version=\"1\"><mode/></sql-query>", {}, "Invalid XML structure!",
                  false},
        TReadCase{"no_root", "", {}, "Invalid XML structure!", false},
        TReadCase{"unknown_kind",
                  "<preset-create version=\"1\"><mode><item-type>1</item-type><grf-object><kind>17</kind>"
                  "</grf-object></mode></preset-create>",
                  {}, "Attempt to create unimplemented object class (kind: 17)", false},
        TReadCase{"mode_without_object",
                  "<preset-create version=\"1\"><mode><item-type>1</item-type><caption>C</caption>"
                  "<create-type>1</create-type></mode></preset-create>",
                  {u("M C -")}, "", false},
        TReadCase{"foreign_element_between_modes",
                  "<preset-create version=\"1\"><mode><item-type>1</item-type><caption>A</caption><grf-object>"
                  "<kind>2</kind><level>1</level></grf-object></mode><note><item-type>1</item-type><caption>X"
                  "</caption></note><mode><item-type>0</item-type><caption>G</caption><modes><comment/><mode>"
                  "<caption>s</caption></mode></modes></mode></preset-create>",
                  {u("M A 2/1/0"), u("G G"), u(".S s")}, "", false}),
    [](const testing::TestParamInfo<TReadCase>& i) { return std::string(i.param.name); });

// Counting, indexing and reading must skip the same foreign elements, otherwise an index would
// point to a different item in the tree. Here the root has three children but two modes, so index
// 1 passes over "x" and finds B, and index 2 gives null.
TEST_F(PresetItems, TheToolBarsIndexFindsTheModeTheEditorReads)
{
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(
        u("<preset-create><mode><caption>A</caption></mode><x><caption>X</caption></x>"
          "<mode><caption>B</caption></mode></preset-create>"));
    const TPresetItems items = ReadPresetItems(doc->DocumentElement());
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(PresetModeCount(doc->DocumentElement()), 2);
    EXPECT_EQ(PresetModeChild(doc->DocumentElement(), 1)->ReadStr(u("caption"), 0, QString()), items[1]->Caption);
    EXPECT_FALSE(PresetModeChild(doc->DocumentElement(), 2));
}

TEST_F(PresetItems, AnIconFileKeepsItsBytesALargePngIsScaledAndEncodedAgain)
{
    // A 16 x 16 icon file: its bytes go into the document unchanged.
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QBuffer ico;
    ico.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&ico, "ICO"));
    auto icon = TGdiPicture::Create();
    std::dynamic_pointer_cast<TGdiPicture>(icon)->LoadFromBytes(ico.data());
    // The rest depends on the picture being recognised as an icon, since that type is the one
    // whose bytes are expected back unchanged.
    ASSERT_EQ(icon->ImageType(), itIcon);
    TPresetItemPtr mode = TPresetItem::NewMode();
    mode->GrfObject = Object(1, 1);
    mode->Glyph = icon;
    // A 64 x 16 PNG scaled to fit as the editor loads it.
    QImage wide(64, 16, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(wide.save(&png, "PNG"));
    auto picture = TGdiPicture::Create();
    std::dynamic_pointer_cast<TGdiPicture>(picture)->LoadFromBytes(png.data());
    // Changes the picture in place and returns true here. The width of 64 is halved to 32 and the
    // height follows from 16 to 8, so the proportions are kept.
    EXPECT_TRUE(FitPresetGlyph(picture));
    EXPECT_EQ(picture->Width(), 32);
    EXPECT_EQ(picture->Height(), 8);
    EXPECT_EQ(picture->ImageType(), itPng);
    // The caption is left unset on purpose of the listing below, where the group appears with the
    // default "Skupina" while the mode's caption stays empty.
    TPresetItemPtr group = TPresetItem::NewGroup();
    group->Glyph = picture;

    const IXmlDocumentPtr doc = Written({mode, group});
    const QString iconText = PresetModeChild(doc->DocumentElement(), 0)->ReadStr(u("glyph"), 0, QString());
    // The glyph element holds the picture as Base64 text, which is pure ASCII, so toLatin1 loses
    // nothing.
    EXPECT_EQ(QByteArray::fromBase64(iconText.toLatin1()), ico.data());
    const QString pngText = PresetModeChild(doc->DocumentElement(), 1)->ReadStr(u("glyph"), 0, QString());
    const QByteArray pngBytes = QByteArray::fromBase64(pngText.toLatin1());
    // Different bytes only show that the source file was not copied; decoding them on the next
    // line proves that the scaled 32 x 8 picture was stored.
    EXPECT_NE(pngBytes, png.data());
    EXPECT_EQ(QImage::fromData(pngBytes, "PNG").size(), QSize(32, 8));
    const TPresetItems read = ReadPresetItems(doc->DocumentElement());
    EXPECT_EQ(Lines(read), (QStringList{u("M  1/1/0 +icon"), u("G Skupina +icon")}));
    EXPECT_EQ(read[1]->Glyph->Width(), 32);
    EXPECT_EQ(PresetGlyphExtension(read[0]->Glyph->ImageType()), u(".ico"));
    EXPECT_EQ(PresetGlyphExtension(read[1]->Glyph->ImageType()), u(".png"));
}

// The copied tree must pass the same check and give the same listing as the one read back from XML
// text, so pasting follows the rules of reading a document.
TEST_F(PresetItems, TheClipboardCarriesTheDocumentUnderItsOwnFormat)
{
    EXPECT_EQ(PresetClipFormat(), u("application/x-karbolinex-xarn-preset-create-mode"));
    EXPECT_EQ(PresetClipFormat(), PresetClipFormat());
    CopyPresetItemsToClipboard(Sample());
    ASSERT_TRUE(ClipboardHasPresetItems());
    const IXmlDocumentPtr doc = PresetDocumentFromClipboard();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(CheckPresetDocument(doc));
    EXPECT_EQ(Lines(ReadPresetItems(doc->DocumentElement())),
              (QStringList{u("G Silnice"), u(".S Oddělovač"), u(".M Dálnice 2/5/0"), u(".M Název ulice 4/7/1"),
                           u("M Park 3/9/0")}));
}

// For a mode the second argument is the object kind. Kinds 1 and 7 give 165 and 171, both 164 plus
// the kind, but kind 9 gives 172 and not 173, because kind 8 has no image and yields 0. A
// separator yields 0 even with kind 2.
TEST_F(PresetItems, KindImagesOfTheSharedList)
{
    EXPECT_EQ(PresetItemImage(pitGroup, 0), 461);
    EXPECT_EQ(PresetItemImage(pitMode, 1), 165);
    EXPECT_EQ(PresetItemImage(pitMode, 7), 171);
    EXPECT_EQ(PresetItemImage(pitMode, 9), 172);
    EXPECT_EQ(PresetItemImage(pitMode, 8), 0);
    EXPECT_EQ(PresetItemImage(pitSeparator, 2), 0);
}

} // namespace presetitemstest
