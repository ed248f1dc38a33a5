/*
 * Turns a mask into an XML document and back, and carries components through the clipboard as the
 * bytes of a similar document. Saving walks the holder's pages and components; loading drives the
 * holder through the same structure in the same order, so element names and nesting must agree on
 * both sides. Both readers pass each component element through one type check before handing it
 * on. The clipboard functions stack up: document to bytes, bytes to mime data, mime data to the
 * system clipboard, and the same way back.
 */
#include "kernel/tools/masks/MaskDocument.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/tools/masks/MaskXml.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString cInvalidStructure = QStringLiteral("Invalid XML structure.");
const QString cMissingAttribute = QStringLiteral("Chybí atribut \"%s\" prvku \"%s\".");
const QString cUnknownType = QStringLiteral("Neznámý typ %s komponenty \"%s\".");

// Owner serves only the message. An absent attribute raises EMsg here; the conversion of a present
// one is left to MaskTextToInt.
qint64 requiredAttribute(const IXmlNodePtr& Node, const QString& Name, const QString& Owner)
{
    const QVariant v = Node->GetAttributes(Name);
    if (v.isNull())
        throw EMsg(cMissingAttribute, {Name, Owner});
    return MaskTextToInt(v.toString());
}

// The type of a component element, checked; the message names the
// component by the name it carries, if any.
TmwComponentType componentType(const IXmlNodePtr& Element)
{
    // Without a name child the message falls back on the element's own tag.
    const QString name = Element->Find(QStringLiteral("name")) ? Element->ReadStr(QStringLiteral("name"), 0, {})
                                                                : Element->Name();
    const qint64 type = requiredAttribute(Element, QStringLiteral("type"), name);
    // Checked before the cast, so the enum holds only 1 to 14; mwctNone (0) is refused like 15.
    if (type < mwctLabel || type > cMaskComponentTypeLast)
        throw EMsg(cUnknownType, {QString::number(type), name});
    return TmwComponentType(type);
}

// Pairs BeginLoad with EndLoad through the destructor, so the load ends on the early return and on
// an exception as well. Copying is deleted because a copy would call EndLoad a second time.
class TLoadScope
{
public:
    explicit TLoadScope(IMaskDocumentHolder& H) : FHolder(H) { FHolder.BeginLoad(); }
    ~TLoadScope() { FHolder.EndLoad(); }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

private:
    IMaskDocumentHolder& FHolder;
};

} // namespace

IXmlDocumentPtr SaveMaskDocument(const IMaskDocumentHolder& Holder)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(cMaskFileRoot);
    IXmlNodePtr root = doc->DocumentElement();
    root->SetAttributes(QStringLiteral("version"), QString::number(cMaskFileVersion));
    root->WriteInteger(QStringLiteral("active-page-index"), Holder.ActivePageIndex());
    const QSize size = Holder.MaskSize();
    IXmlNodePtr sizeNode = root->Write(QStringLiteral("size"), QVariant());
    sizeNode->WriteInteger(QStringLiteral("width"), size.width());
    sizeNode->WriteInteger(QStringLiteral("height"), size.height());
    IXmlNodePtr pages = root->Write(QStringLiteral("pages"), QVariant());
    for (int p = 0; p < Holder.PageCount(); ++p) {
        IXmlNodePtr page = pages->Write(QStringLiteral("page"), QVariant());
        page->WriteStr(QStringLiteral("caption"), Holder.PageCaption(p));
        const QString active = Holder.PageActiveComponentName(p);
        // Left out when the page has no active component; the loader tests for the element before
        // reading it.
        if (!active.isEmpty())
            page->WriteStr(QStringLiteral("active-component-name"), active);
        IXmlNodePtr components = page->Write(QStringLiteral("components"), QVariant());
        for (int c = 0; c < Holder.ComponentCount(p); ++c) {
            IXmlNodePtr component = components->Write(QStringLiteral("component"), QVariant());
            // The type is an attribute written here, outside SaveComponent, because the loader
            // must know it before it can create the component that reads the rest.
            component->SetAttributes(QStringLiteral("type"), QString::number(int(Holder.ComponentType(p, c))));
            Holder.SaveComponent(p, c, component);
        }
    }
    return doc;
}

void LoadMaskDocument(IMaskDocumentHolder& Holder, const IXmlDocumentPtr& Document)
{
    // Stands before ClearPages so that the clearing already happens in the holder's loading state.
    TLoadScope scope(Holder);
    Holder.ClearPages();
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    // The root's name is compared exactly: a document of another kind that
    // happens to differ only in case is not a mask.
    if (!root || root->Name() != cMaskFileRoot)
        throw EMsg(cInvalidStructure);
    const qint64 version = requiredAttribute(root, QStringLiteral("version"), cMaskFileRoot);
    // The old pages are gone by now, and the scope still calls EndLoad on this return.
    if (version < cMaskFileVersionFirst || version > cMaskFileVersion)
        return;
    const TMaskElementReader doc(root, cMaskFileRoot);
    const TMaskElementReader size = doc.Sub(QStringLiteral("size"));
    const int width = size.Int32(QStringLiteral("width"));
    const int height = size.Int32(QStringLiteral("height"));
    const QSize now = Holder.MaskSize();
    // The holder takes growth, not a size: a saved 800 x 600 over a present 640 x 480 passes 160
    // and 120. A smaller saved size passes negative numbers.
    Holder.ResizeOwnerForm(width - now.width(), height - now.height());
    const IXmlNodePtr pages = doc.Child(QStringLiteral("pages"));
    for (int p = 0; p < pages->ChildCount(); ++p) {
        const TMaskElementReader page(pages->GetChildNodes(p), QStringLiteral("page"));
        // The index the holder returns is used from here on, not the loop counter.
        const int index = Holder.AddPage(page.Str(QStringLiteral("caption")));
        const QString active = page.Has(QStringLiteral("active-component-name"))
                                   ? page.Str(QStringLiteral("active-component-name"))
                                   : QString();
        const IXmlNodePtr components = page.Child(QStringLiteral("components"));
        for (int c = 0; c < components->ChildCount(); ++c) {
            const IXmlNodePtr element = components->GetChildNodes(c);
            // componentType runs before the call, so an unknown type raises without a component
            // being created for it.
            Holder.LoadComponent(index, componentType(element), element, int(version));
        }
        // Comes after the components, since the active one is looked for by name among them.
        Holder.PageLoaded(index, active);
    }
    // Comes last because the index refers to pages that must exist by then. An exception above
    // leaves it unset.
    Holder.SetActivePageIndex(doc.Int32(QStringLiteral("active-page-index")));
}

IXmlDocumentPtr NewMaskClipboardDocument(const std::function<void(const IXmlNodePtr& Components)>& Write)
{
    IXmlDocumentPtr doc = TXmlDocument::Create(cMaskClipboardRoot);
    IXmlNodePtr components = doc->DocumentElement()->Write(QStringLiteral("components"), QVariant());
    // An empty function is allowed and leaves the components element empty.
    if (Write)
        Write(components);
    return doc;
}

void ReadMaskClipboardDocument(const IXmlDocumentPtr& Document,
                               const std::function<void(TmwComponentType Type, const IXmlNodePtr& Element)>& Read)
{
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    if (!root || root->Name() != cMaskClipboardRoot)
        throw EMsg(cInvalidStructure);
    const IXmlNodePtr components = TMaskElementReader(root, cMaskClipboardRoot).Child(QStringLiteral("components"));
    for (int c = 0; c < components->ChildCount(); ++c) {
        const IXmlNodePtr element = components->GetChildNodes(c);
        const TmwComponentType type = componentType(element);
        // Without Read the loop still checks the type of every element, so the call serves as a
        // check of the document alone.
        if (Read)
            Read(type, element);
    }
}

QString MaskClipboardFormat()
{
    return RegisterClipboardFormat(cMaskClipboardFormatName);
}

QByteArray MaskDocumentBytes(const IXmlDocumentPtr& Document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A null document gives empty bytes, which MaskComponentsFromMimeData refuses in its turn.
    if (Document)
        Document->SaveToStream(buffer);
    return buffer.data();
}

void MaskComponentsToMimeData(QMimeData& Mime, const IXmlDocumentPtr& Document)
{
    Mime.setData(MaskClipboardFormat(), MaskDocumentBytes(Document));
}

IXmlDocumentPtr MaskComponentsFromMimeData(const QMimeData* Mime, bool AnyRoot)
{
    if (!Mime || !Mime->hasFormat(MaskClipboardFormat()))
        return nullptr;
    QByteArray bytes = Mime->data(MaskClipboardFormat());
    // The size is tested before parsing, so an oversized text costs no XML tree.
    if (bytes.isEmpty() || bytes.size() > cMaxMaskClipboardBytes)
        return nullptr;
    // The buffer reads from bytes in place, so bytes must outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    IXmlDocumentPtr doc = TXmlDocument::Create(QString());
    if (!doc->LoadFromStream(buffer))
        return nullptr;
    const IXmlNodePtr root = doc->DocumentElement();
    if (!root || (!AnyRoot && root->Name() != cMaskClipboardRoot))
        return nullptr;
    return doc;
}

void CopyMaskComponentsToClipboard(const IXmlDocumentPtr& Document)
{
    // The clipboard takes ownership in setMimeData, so the object must not be deleted here.
    auto* mime = new QMimeData;
    MaskComponentsToMimeData(*mime, Document);
    QGuiApplication::clipboard()->setMimeData(mime);
}

IXmlDocumentPtr MaskComponentsFromClipboard(bool AnyRoot)
{
    return MaskComponentsFromMimeData(QGuiApplication::clipboard()->mimeData(), AnyRoot);
}

bool ClipboardHasMaskComponents()
{
    // Reads and parses the whole clipboard text on each call, so true means the same strict check
    // that a paste makes has passed. The cost grows with the text.
    return MaskComponentsFromClipboard() != nullptr;
}
