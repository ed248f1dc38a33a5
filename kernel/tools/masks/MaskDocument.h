#pragma once
// The mask document ("db-mask-file") and the clipboard document of mask
// components ("db-mask-clipboard"): their reading and writing at the level
// of the document (root, version, saved size, pages, the active page and
// component), over a small interface of whoever holds the pages. The holder
// (the mask page control, or a test's plain pages) creates the components
// of each type and lets them read and write their own elements.
//
// The clipboard document travels as QMimeData under the private format of
// "Xarn mask components", as the bytes of its XML text. What comes from the
// clipboard may come from any process: it is bounded in size, and anything
// that is not such a document is refused.
// Main thread (the clipboard); the document functions themselves use no widgets.
#include "kernel/base/Xml.h"
#include "kernel/tools/masks/MaskTypes.h"

#include <QByteArray>
#include <QSize>
#include <functional>

class QMimeData;

class IMaskDocumentHolder
{
public:
    virtual ~IMaskDocumentHolder() = default;

    // Loading: the holder enters its loading state (selections additive)
    // and clears its changed flag; EndLoad always follows, also after an error.
    virtual void BeginLoad() = 0;
    virtual void EndLoad() = 0;
    virtual void ClearPages() = 0;
    // The size of the page control now, and the growth of its form that
    // gives it the size saved.
    virtual QSize MaskSize() const = 0;
    virtual void ResizeOwnerForm(int dWidth, int dHeight) = 0;
    // Adds a page at the end; its index.
    virtual int AddPage(const QString& Caption) = 0;
    // Creates a component of Type (1 to 14) on the page and lets it read
    // Element of a document of Version.
    virtual void LoadComponent(int Page, TmwComponentType Type, const IXmlNodePtr& Element, int Version) = 0;
    // After the page's components: the designer makes the named one active,
    // the viewer rebuilds the page's tab order.
    virtual void PageLoaded(int Page, const QString& ActiveComponentName) = 0;
    virtual void SetActivePageIndex(int Index) = 0;

    // Writing.
    virtual int PageCount() const = 0;
    virtual int ActivePageIndex() const = 0;
    virtual QString PageCaption(int Page) const = 0;
    // Empty when the page has no active component.
    virtual QString PageActiveComponentName(int Page) const = 0;
    virtual int ComponentCount(int Page) const = 0;
    virtual TmwComponentType ComponentType(int Page, int Index) const = 0;
    virtual void SaveComponent(int Page, int Index, const IXmlNodePtr& Element) const = 0;
};

// The whole mask as a new document of version 5.
IXmlDocumentPtr SaveMaskDocument(const IMaskDocumentHolder& Holder);
// Reads the mask into the holder. Raises EMsg "Invalid XML structure." for a
// root of another name (the pages are already gone then), EMsg for an
// unknown component type or a missing element, EConvertError for a value
// that does not convert; what was read before stays. A version outside 1
// to 5 leaves the holder without pages and raises nothing.
void LoadMaskDocument(IMaskDocumentHolder& Holder, const IXmlDocumentPtr& Document);

// The clipboard document: Write fills the components element of a new one.
IXmlDocumentPtr NewMaskClipboardDocument(const std::function<void(const IXmlNodePtr& Components)>& Write);
// Calls Read for every component element of a clipboard document with its
// type; raises EMsg "Invalid XML structure." when the root is not that of
// the clipboard document, EMsg for an unknown type.
void ReadMaskClipboardDocument(const IXmlDocumentPtr& Document,
                               const std::function<void(TmwComponentType Type, const IXmlNodePtr& Element)>& Read);

// The largest clipboard text taken, in bytes.
inline constexpr qsizetype cMaxMaskClipboardBytes = 16 * 1024 * 1024;
// The clipboard format of "Xarn mask components".
QString MaskClipboardFormat();
QByteArray MaskDocumentBytes(const IXmlDocumentPtr& Document);
void MaskComponentsToMimeData(QMimeData& Mime, const IXmlDocumentPtr& Document);
// The clipboard document in Mime; null when Mime holds none (no data of the
// format, too large, not XML, another root unless AnyRoot, which leaves the
// root's check to the reader).
IXmlDocumentPtr MaskComponentsFromMimeData(const QMimeData* Mime, bool AnyRoot = false);
void CopyMaskComponentsToClipboard(const IXmlDocumentPtr& Document);
IXmlDocumentPtr MaskComponentsFromClipboard(bool AnyRoot = false);
bool ClipboardHasMaskComponents();
