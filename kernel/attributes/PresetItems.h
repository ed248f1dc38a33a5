#pragma once
// Preset creation templates: a named tree of ready-made creation modes
// (groups, modes and separators), kept as settings templates of the mode
// tmPresetCreate and shared by the template editor, the preset creation
// tool bar and the clipboard.
//
// The XML form: root "preset-create" with the attribute "version" 1 and one
// "mode" element per top-level item; a "mode" holds "item-type",
// "caption", "create-type", then for a group "modes" (its children, the
// same form) and for a mode "grf-object" ("kind", "level" and the object's
// graphic attributes); then "glyph" (Base64 of the icon picture) for groups
// and modes that have an icon.
//
// The items of a node are its "mode" children in order; any other element
// is skipped by every reader (editor, clipboard and tool bar alike), so that
// the index of a tool-bar item always finds the mode the editor shows.
// Main thread only.
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Xml.h"

#include <QList>
#include <QString>
#include <memory>

class IGrfObject;

enum TPresetItemType : uint8_t { pitGroup = 0, pitMode = 1, pitSeparator = 2 };
enum TPresetCreateType : uint8_t { pctGraphic = 0, pctByStreetNetwork = 1 };

struct TPresetItem;
using TPresetItemPtr = std::shared_ptr<TPresetItem>;
using TPresetItems = QList<TPresetItemPtr>;

struct TPresetItem
{
    TPresetItemType ItemType = pitSeparator;
    QString Caption;
    TPresetCreateType CreateType = pctGraphic;
    // Modes only: the kind, level and attributes to create; a mode read
    // without "grf-object" has none until a kind is chosen for it.
    std::shared_ptr<IGrfObject> GrfObject;
    // Groups and modes only; null without an icon.
    IGdiPicturePtr Glyph;
    // Groups only.
    TPresetItems Children;

    static TPresetItemPtr NewGroup();
    static TPresetItemPtr NewSeparator();
    static TPresetItemPtr NewMode();
    // A deep copy (object, icon and children duplicated).
    TPresetItemPtr Duplicate() const;
};

// The root element name and the version that this program writes.
extern const QString PresetRootName;
constexpr int PresetVersion = 1;
// The exception text of a document whose root is not "preset-create".
extern const QString PresetInvalidStructure;
// The message of a document saved by a newer program.
extern const QString PresetNewerVersion;
// An icon wider or higher than this is scaled down to it.
constexpr int PresetGlyphMax = 32;

// A new document with the root "preset-create" and "version" 1.
IXmlDocumentPtr NewPresetDocument();
// Whether the document may be read: raises EMsg "Invalid XML structure!"
// for another root (or none) and shows the newer-version message (false)
// for a version above 1. A document without the attribute is read.
bool CheckPresetDocument(const IXmlDocumentPtr& Doc);

// Appends one "mode" element per item to Node.
void WritePresetItems(const IXmlNodePtr& Node, const TPresetItems& Items);
void WritePresetItem(const IXmlNodePtr& Node, const TPresetItem& Item);
// The items of Node's "mode" children in order; none for a null node. An
// object kind that no graphic class implements raises the factory's error.
TPresetItems ReadPresetItems(const IXmlNodePtr& Node);
TPresetItemPtr ReadPresetItem(const IXmlNodePtr& ModeNode);
// Node's Index-th child named "mode"; null when there are fewer.
IXmlNodePtr PresetModeChild(const IXmlNodePtr& Node, int Index);
// The number of Node's "mode" children.
int PresetModeCount(const IXmlNodePtr& Node);

// Loads an icon from Base64 (null for empty or unreadable text); a picture
// above PresetGlyphMax pixels is scaled down by 32 / max(width, height) in
// its own type.
IGdiPicturePtr PresetGlyphFromBase64(const QString& Text);
// Scales the picture down in place when it is larger than PresetGlyphMax;
// true when it did.
bool FitPresetGlyph(const IGdiPicturePtr& Picture);

// The file extension of an icon's picture type (".png", ".ico", ...; ".*"
// for an unknown type).
QString PresetGlyphExtension(TImagePictureType Type);

// The private clipboard format "Xarn preset create mode", registered on
// first use.
QString PresetClipFormat();
// Copies the items (a document of the form above) to the clipboard.
void CopyPresetItemsToClipboard(const TPresetItems& Items);
// The document on the clipboard under the preset format; null when there
// is none or it cannot be parsed.
IXmlDocumentPtr PresetDocumentFromClipboard();
// Whether the clipboard holds the preset format.
bool ClipboardHasPresetItems();

// The image of the shared GUI images for an item without icon: group 461,
// mode of kind 1..7 165..171, kind 9 172, anything else 0.
int PresetItemImage(TPresetItemType Type, uint8_t Kind);
