/*
 * Turns trees of preset items into XML and back, and carries the same XML over the clipboard.
 * Writing and reading each use a pair of functions, one for a list and one for a single item, that
 * call each other, so groups can nest. CheckPresetDocument is a separate step: the readers here do
 * not call it, so the caller runs it on a document before handing its root to ReadPresetItems.
 * Tool-bar style access by index goes through PresetModeChild, which counts the same elements as
 * the readers. The remaining functions handle icons: loading, shrinking, default images and file
 * extensions.
 */
#include "kernel/attributes/PresetItems.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

const QString PresetRootName = QStringLiteral("preset-create");
const QString PresetInvalidStructure = QStringLiteral("Invalid XML structure!");
const QString PresetNewerVersion =
    QStringLiteral("Šablonu nelze načíst, protože je uložena v novější verzi programu.");

namespace {

// Reader and writer share these names. Changing one makes stored documents fall back to defaults
// without an error: with another "item-type", every stored item would read as a separator.
const QString cMode = QStringLiteral("mode");
const QString cModes = QStringLiteral("modes");
const QString cItemType = QStringLiteral("item-type");
const QString cCaption = QStringLiteral("caption");
const QString cCreateType = QStringLiteral("create-type");
const QString cGrfObject = QStringLiteral("grf-object");
const QString cKind = QStringLiteral("kind");
const QString cLevel = QStringLiteral("level");
const QString cGlyph = QStringLiteral("glyph");
const QString cVersion = QStringLiteral("version");

// Without a map or a configuration the quality is 85, so icons can be resized before either
// exists.
TJpegQuality ConfiguredJpegQuality()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetJpegQuality() : TJpegQuality(85);
}

// The value stays 64 bits wide until the switch. Narrowed to the enum's byte first, 257 would
// become 1 and pass for a mode; here it reaches the default.
TPresetItemType ItemTypeOf(qint64 Value)
{
    switch (Value) {
    case pitGroup:
        return pitGroup;
    case pitMode:
        return pitMode;
    default:
        // What no item type names reads as the default, a separator.
        return pitSeparator;
    }
}

} // namespace

TPresetItemPtr TPresetItem::NewGroup()
{
    auto item = std::make_shared<TPresetItem>();
    item->ItemType = pitGroup;
    item->Caption = QStringLiteral("Skupina");
    return item;
}

TPresetItemPtr TPresetItem::NewSeparator()
{
    auto item = std::make_shared<TPresetItem>();
    item->ItemType = pitSeparator;
    item->Caption = QStringLiteral("Oddělovač");
    return item;
}

TPresetItemPtr TPresetItem::NewMode()
{
    auto item = std::make_shared<TPresetItem>();
    item->ItemType = pitMode;
    return item;
}

// Object, icon and children are duplicated rather than shared, so editing the copy leaves the
// original alone. The fields are copied one by one, so a field added to the struct must be added
// here too.
TPresetItemPtr TPresetItem::Duplicate() const
{
    auto copy = std::make_shared<TPresetItem>();
    copy->ItemType = ItemType;
    copy->Caption = Caption;
    copy->CreateType = CreateType;
    if (GrfObject)
        copy->GrfObject = GrfObject->DuplicateGrf();
    if (Glyph)
        copy->Glyph = std::dynamic_pointer_cast<IGdiPicture>(Glyph->Duplicate());
    for (const TPresetItemPtr& child : Children)
        copy->Children << child->Duplicate();
    return copy;
}

IXmlDocumentPtr NewPresetDocument()
{
    IXmlDocumentPtr doc = TXmlDocument::Create(PresetRootName);
    doc->DocumentElement()->SetAttributes(cVersion, PresetVersion);
    return doc;
}

bool CheckPresetDocument(const IXmlDocumentPtr& Doc)
{
    const IXmlNodePtr root = Doc ? Doc->DocumentElement() : nullptr;
    if (!root || root->Name() != PresetRootName)
        throw Exception(PresetInvalidStructure);
    // An invalid QVariant as the default tells a missing attribute from one that is present; a
    // missing one skips the version test and is accepted.
    const QVariant version = root->GetAttributesDef(cVersion, QVariant());
    if (version.isValid() && !version.isNull()) {
        bool ok = false;
        // The version is parsed from its text: " 1 " is trimmed and accepted, while "2" and "1.5"
        // both end in the message, the first as too high, the second as not a whole number.
        const qint64 v = version.toString().trimmed().toLongLong(&ok);
        // A version that is no number cannot be this program's.
        if (!ok || v > PresetVersion) {
            MessageInfo(PresetNewerVersion);
            return false;
        }
    }
    return true;
}

void WritePresetItem(const IXmlNodePtr& Node, const TPresetItem& Item)
{
    const IXmlNodePtr mode = Node->Write(cMode, QVariant());
    mode->WriteInteger(cItemType, Item.ItemType);
    mode->WriteUniStr(cCaption, Item.Caption);
    mode->WriteInteger(cCreateType, Item.CreateType);
    switch (Item.ItemType) {
    case pitGroup: {
        const IXmlNodePtr modes = mode->Write(cModes, QVariant());
        // Recursion happens here: the children become "mode" elements below this group's own
        // "modes" element, not beside the group.
        WritePresetItems(modes, Item.Children);
        break;
    }
    case pitMode:
        // A mode that has no object yet gets no "grf-object" element, and ReadPresetItem then
        // leaves its object null again.
        if (Item.GrfObject) {
            const IXmlNodePtr obj = mode->Write(cGrfObject, QVariant());
            // Kind and level are stored beside the attributes because the reader needs the kind to
            // create an object before it can load attributes into it.
            const TGrfIdt idt = Item.GrfObject->GetIdt();
            obj->WriteInteger(cKind, idt.Kind);
            obj->WriteInteger(cLevel, idt.Level);
            Item.GrfObject->SaveAttributesXML(obj);
        }
        break;
    case pitSeparator:
        // Returning instead of breaking keeps a separator from reaching the glyph below, even if
        // its Glyph is set.
        return;
    }
    if (Item.Glyph && !Item.Glyph->IsEmpty())
        mode->WriteStr(cGlyph, Item.Glyph->SaveToBase64());
}

void WritePresetItems(const IXmlNodePtr& Node, const TPresetItems& Items)
{
    if (!Node)
        return;
    for (const TPresetItemPtr& item : Items)
        if (item)
            WritePresetItem(Node, *item);
}

IXmlNodePtr PresetModeChild(const IXmlNodePtr& Node, int Index)
{
    if (!Node || Index < 0)
        return nullptr;
    int seen = 0;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const IXmlNodePtr child = Node->GetChildNodes(i);
        // The name test comes first, so the counter advances only on "mode" elements. For the
        // children mode, other, mode and Index 1, the first raises seen to 1, the second is passed
        // over and the third matches.
        if (child && child->Name() == cMode && seen++ == Index)
            return child;
    }
    return nullptr;
}

int PresetModeCount(const IXmlNodePtr& Node)
{
    // Counts by the same name as PresetModeChild, so indexes from 0 to this count less one are the
    // ones that find a child.
    return Node ? Node->NameCount(cMode) : 0;
}

// ModeNode must not be null, as it is used unchecked. Missing elements do not fail the read: each
// has a default, which for "item-type" is a separator.
TPresetItemPtr ReadPresetItem(const IXmlNodePtr& ModeNode)
{
    auto item = std::make_shared<TPresetItem>();
    item->ItemType = ItemTypeOf(ModeNode->ReadInteger(cItemType, 0, pitSeparator));
    item->Caption = ModeNode->ReadUniStr(cCaption, 0, QString());
    // Only the exact value of pctByStreetNetwork selects that type; any other number becomes
    // pctGraphic.
    item->CreateType = ModeNode->ReadInteger(cCreateType, 0, pctGraphic) == pctByStreetNetwork ? pctByStreetNetwork
                                                                                              : pctGraphic;
    if (item->ItemType == pitSeparator)
        return item;
    if (item->ItemType == pitGroup) {
        // A group without a "modes" element passes a null node on and so gets an empty list.
        item->Children = ReadPresetItems(ModeNode->Find(cModes));
    } else if (const IXmlNodePtr obj = ModeNode->Find(cGrfObject)) {
        const qint64 kind = obj->ReadInteger(cKind, 0, 0);
        const qint64 level = obj->ReadInteger(cLevel, 0, 0);
        IGrfObjectPtr grf;
        // The range is checked before narrowing: 258 cast to uint8_t would be 2 and create an
        // object of a wrong kind. Outside 0 to 255 grf stays null and the exception below follows.
        if (kind >= 0 && kind <= 255)
            grf = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(uint8_t(kind)));
        // The exception passes through the recursive calls uncaught, so one unknown kind anywhere
        // in the tree ends the whole read without a partial result.
        if (!grf)
            throw Exception(QStringLiteral("Attempt to create unimplemented object class (kind: %1)").arg(kind));
        grf->SetLayerType(ltGrf);
        // Clamped so that the cast cannot wrap: 70000 gives 65535 and -1 gives 0.
        grf->SetLevel(uint16_t(std::clamp<qint64>(level, 0, 65535)));
        grf->LoadAttributesXML(obj);
        item->GrfObject = grf;
    }
    item->Glyph = PresetGlyphFromBase64(ModeNode->ReadStr(cGlyph, 0, QString()));
    return item;
}

TPresetItems ReadPresetItems(const IXmlNodePtr& Node)
{
    TPresetItems items;
    if (!Node)
        return items;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const IXmlNodePtr child = Node->GetChildNodes(i);
        if (child && child->Name() == cMode)
            items << ReadPresetItem(child);
    }
    return items;
}

bool FitPresetGlyph(const IGdiPicturePtr& Picture)
{
    if (!Picture || Picture->IsEmpty())
        return false;
    // The longer side sets one factor for both, which keeps the proportions: 64 x 48 is scaled by
    // 32 / 64 = 0.5 to 32 x 24. The cast to double below matters, since whole-number division
    // would give 0.
    const int largest = std::max(Picture->Width(), Picture->Height());
    if (largest <= PresetGlyphMax)
        return false;
    Picture->Resize(double(PresetGlyphMax) / largest, Picture->ImageType(), ConfiguredJpegQuality());
    return true;
}

IGdiPicturePtr PresetGlyphFromBase64(const QString& Text)
{
    if (Text.isEmpty())
        return nullptr;
    IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromBase64(Text);
    // Text that yields no picture becomes null here, so callers need to test only the pointer and
    // never hold an empty icon.
    if (picture->IsEmpty())
        return nullptr;
    return picture;
}

QString PresetClipFormat()
{
    static const QString Format = RegisterClipboardFormat(QStringLiteral("Xarn preset create mode"));
    return Format;
}

void CopyPresetItemsToClipboard(const TPresetItems& Items)
{
    const IXmlDocumentPtr doc = NewPresetDocument();
    WritePresetItems(doc->DocumentElement(), Items);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    doc->SaveToStream(buffer);
    const IStreamAdapterPtr stream = NewMemoryStreamAdapter(buffer.data());
    IStreamToClipboard(PresetClipFormat(), *stream);
}

IXmlDocumentPtr PresetDocumentFromClipboard()
{
    const IStreamAdapterPtr stream = ClipboardToIStream(PresetClipFormat());
    if (!stream)
        return nullptr;
    QIODevice* device = stream->GetStream();
    if (!device)
        return nullptr;
    // Parsing must start at the first byte, wherever the stream's position was left.
    device->seek(0);
    // A document that does not parse has no root, which the check refuses.
    auto doc = std::make_shared<TXmlDocument>();
    doc->LoadFromStream(*device);
    return doc;
}

bool ClipboardHasPresetItems()
{
    // The clipboard belongs to QGuiApplication. With no application object, or only a console one,
    // the cast gives null and the answer is false before the clipboard is touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(PresetClipFormat());
}

int PresetItemImage(TPresetItemType Type, uint8_t Kind)
{
    if (Type == pitGroup)
        return 461;
    if (Type != pitMode)
        return 0;
    // Kind 3 gives 167. Kind 9 does not follow the sum but takes 172, the number right after kind
    // 7's 171, and kind 8 has no image of its own and gives 0.
    if (Kind >= 1 && Kind <= 7)
        return 164 + Kind;
    if (Kind == 9)
        return 172;
    return 0;
}

// The dot is part of the result, so it can be appended directly to a base name.
QString PresetGlyphExtension(TImagePictureType Type)
{
    switch (Type) {
    case itBmp:
        return QStringLiteral(".bmp");
    case itPng:
        return QStringLiteral(".png");
    case itGif:
        return QStringLiteral(".gif");
    case itJpeg:
        return QStringLiteral(".jpg");
    case itTiff:
        return QStringLiteral(".tif");
    case itWmf:
        return QStringLiteral(".wmf");
    case itEmf:
        return QStringLiteral(".emf");
    case itExif:
        return QStringLiteral(".exif");
    case itIcon:
        return QStringLiteral(".ico");
    default:
        return QStringLiteral(".*");
    }
}
