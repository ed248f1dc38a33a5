#pragma once
// Saved views of a map window: what a view remembers (cut-out, the layer
// display settings, the tools shown, a preview), which of its parts the tool
// bar applies, and the one XML text in which a list of views travels as the
// data of a settings template ("ViewManager" with one "view" per view).
// The text may come from another user's shared template: a text that does
// not parse reads as an empty list, a picture is decoded with the picture
// limits of the pictures. Main thread only (pictures and the registry).
#include "kernel/base/MapTypes.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Xml.h"
#include "kernel/display/StatusBarMgr.h"

#include <QList>
#include <QString>
#include <memory>

class TMapWindow;

// The cut-out, under the name the views give it.
inline constexpr TViewUse vuClip = vuExtent;
inline constexpr TViewUse ViewUseValues[3] = {vuClip, vuVisibility, vuTools};

// What a new view, or one stored without its uses, applies.
inline const TViewUses DefaultViewUse{vuClip, vuVisibility};

// The key of a use in the XML ("clip", "visibility", "tools") and its Czech
// caption ("výřez", "viditelnost", "nástroje").
QString ViewUseKey(TViewUse Use);
QString ViewUseCaption(TViewUse Use);
// The captions of the uses in Use, in their order, joined with " a ".
QString ViewUseCaptions(TViewUses Use);

// The images of a view: 256 with the cut-out, else 257 with the
// visibility, else 258 with the tools, else none (-1).
int ViewUseImage(TViewUses Use);

struct TSavedView
{
    QString Caption;
    TViewUses Use = DefaultViewUse;
    TMapCoordF Center;
    double Scale = 0;
    float Rotation = 0;
    IGdiPicturePtr Picture;
    // Root "Visibility": the layer display tree; root "tools": the tool
    // visibility of the GUI registry. Null when the view keeps none.
    IXmlDocumentPtr Visibility;
    IXmlDocumentPtr Tools;
};
using TSavedViewPtr = std::shared_ptr<TSavedView>;

// The list as the XML text of a template, and back.
QString SavedViewsToXml(const QList<TSavedViewPtr>& Views);
QList<TSavedViewPtr> SavedViewsFromXml(const QString& Text);

// The "use-" values of a "view" node, each defaulting to the default use.
TViewUses ReadViewUse(const IXmlNodePtr& View);
// The "scale" and "rotation" texts of a "view" node ("." decimals); 0 when
// missing or unreadable.
double ReadViewNumber(const IXmlNodePtr& View, const QString& Name);
// A picture from Base64 text; null when the text gives no image.
IGdiPicturePtr PictureFromBase64(const QString& Text);

// "Pohled č." and the smallest number from 1 that no view has as its
// caption (compared without regard to case).
QString NewViewCaption(const QList<TSavedViewPtr>& Views);

// Takes the cut-out, the preview (the window's map image scaled so that its
// larger side becomes PreviewSize, as JPEG of quality 85), the layer display
// settings of the window and the tools shown into View.
void CaptureView(TSavedView& View, const TMapWindow& Window, int PreviewSize);
