/*
 * Turns saved map views into XML text and back, and fills a view from a map window.
 * SavedViewsToXml and SavedViewsFromXml are a pair: they share the element names below and the
 * keys from ViewUseKey, so a change on one side needs the same on the other. CaptureView takes
 * position, preview picture, layer visibility and tool visibility from the window and the services
 * behind Map. The remaining functions give the captions and images for the parts of a view that
 * are used, and a free caption for a new view.
 */
#include "kernel/display/ViewControl.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapWindow.h"

#include <algorithm>

namespace {

const QString cRoot = QStringLiteral("ViewManager");
const QString cView = QStringLiteral("view");
const QString cCaption = QStringLiteral("caption");
const QString cCenter = QStringLiteral("center");
const QString cScale = QStringLiteral("scale");
const QString cRotation = QStringLiteral("rotation");
const QString cPicture = QStringLiteral("picture");
const QString cVisibility = QStringLiteral("visibility");
const QString cTools = QStringLiteral("tools");

// A number with 3 decimals and "." as the decimal separator, as the
// views keep scale and rotation whatever the user's regional settings.
QString DotText(double Value)
{
    // Values are rounded when stored: a rotation of 12.3456 comes back as 12.346, and a scale
    // below 0.0005 as 0.
    return Format(QStringLiteral("%.3f"), {Value}, InvariantFormatSettings());
}

// A document whose root is a copy of Node; null without a node.
IXmlDocumentPtr DocumentOf(const IXmlNodePtr& Node)
{
    if (!Node)
        return nullptr;
    auto doc = std::make_shared<TXmlDocument>();
    // The node is duplicated so that the view's document does not share nodes with the parsed list
    // it came from.
    doc->SetDocumentElement(Node->Duplicate());
    return doc;
}

} // namespace

// The key becomes part of a stored element name ("use-clip", for example), so changing one makes
// the flags already stored under it unreadable.
QString ViewUseKey(TViewUse Use)
{
    switch (Use) {
    case vuExtent:
        return QStringLiteral("clip");
    case vuVisibility:
        return QStringLiteral("visibility");
    case vuTools:
        return QStringLiteral("tools");
    }
    return {};
}

QString ViewUseCaption(TViewUse Use)
{
    switch (Use) {
    case vuExtent:
        return QStringLiteral("výřez");
    case vuVisibility:
        return QStringLiteral("viditelnost");
    case vuTools:
        return QStringLiteral("nástroje");
    }
    return {};
}

// An empty set gives an empty text; three uses give three names with " a " between each pair.
QString ViewUseCaptions(TViewUses Use)
{
    QStringList names;
    for (TViewUse u : ViewUseValues)
        if (Use.Contains(u))
            names << ViewUseCaption(u);
    return names.join(QStringLiteral(" a "));
}

// One image stands for the whole set, and the first match wins: visibility together with tools
// gives 257. A set with none of the three gives -1.
int ViewUseImage(TViewUses Use)
{
    if (Use.Contains(vuClip))
        return 256;
    if (Use.Contains(vuVisibility))
        return 257;
    if (Use.Contains(vuTools))
        return 258;
    return -1;
}

QString SavedViewsToXml(const QList<TSavedViewPtr>& Views)
{
    TXmlDocument doc(cRoot);
    const IXmlNodePtr root = doc.DocumentElement();
    int position = 0;
    for (const TSavedViewPtr& v : Views) {
        ++position;
        // The position goes only into the descriptive text; the reader finds views by their order
        // among the "view" elements.
        const IXmlNodePtr node = root->WriteStr(cView, QString(), QStringLiteral("pohled č. %1").arg(position));
        node->WriteStr(cCaption, v->Caption, QStringLiteral("nadpis"));
        for (TViewUse u : ViewUseValues) {
            const bool used = v->Use.Contains(u);
            // Unused parts are written too, as false. Leaving the flag out would not mean "no",
            // because ReadViewUse replaces a missing flag by its value in DefaultViewUse.
            node->WriteBoolean(QStringLiteral("use-") + ViewUseKey(u), used,
                               QStringLiteral("použít ") + ViewUseCaption(u),
                               used ? QStringLiteral("Ano") : QStringLiteral("Ne"));
        }
        XmlWriteCoord(node, cCenter, v->Center, QStringLiteral("střed"));
        node->WriteStr(cScale, DotText(v->Scale), QStringLiteral("měřítko"));
        node->WriteStr(cRotation, DotText(double(v->Rotation)), QStringLiteral("natočení"));
        if (v->Picture)
            node->WriteStr(cPicture, v->Picture->SaveToBase64(), QStringLiteral("náhled"));
        // Copies, so that the list keeps documents of its own.
        if (v->Visibility && v->Visibility->DocumentElement())
            node->Add(v->Visibility->DocumentElement()->Duplicate());
        if (v->Tools && v->Tools->DocumentElement())
            node->Add(v->Tools->DocumentElement()->Duplicate());
    }
    QString text;
    doc.SaveToXml(text);
    return text;
}

// A missing view gives the empty set, whereas a view without flags gives the defaults.
TViewUses ReadViewUse(const IXmlNodePtr& View)
{
    TViewUses use;
    if (!View)
        return use;
    for (TViewUse u : ViewUseValues)
        if (View->ReadBoolean(QStringLiteral("use-") + ViewUseKey(u), 0, DefaultViewUse.Contains(u)))
            use.Include(u);
    return use;
}

// A missing view, and a value that is missing or cannot be converted, give 0, which the caller
// cannot tell from a stored 0.
double ReadViewNumber(const IXmlNodePtr& View, const QString& Name)
{
    return View ? StrToFloatDefDot(View->ReadStr(Name, 0, QString()), 0) : 0;
}

// Null stands for "no picture", both for an empty text and for data that leaves the picture empty,
// so callers need only one test.
IGdiPicturePtr PictureFromBase64(const QString& Text)
{
    if (Text.isEmpty())
        return nullptr;
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromBase64(Text);
    return picture->IsEmpty() ? nullptr : picture;
}

// Text that yields no document or no root gives an empty list, not an error.
QList<TSavedViewPtr> SavedViewsFromXml(const QString& Text)
{
    QList<TSavedViewPtr> views;
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Text);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root)
        return views;
    // Only children named "view" are counted, and Find uses the same name with the index, so other
    // elements under the root do not shift the numbering.
    const int count = root->NameCount(cView);
    for (int i = 0; i < count; ++i) {
        const IXmlNodePtr node = root->Find(cView, i);
        auto v = std::make_shared<TSavedView>();
        v->Caption = node->ReadStr(cCaption, 0, QString());
        v->Use = ReadViewUse(node);
        v->Center = XmlReadCoord(node, cCenter, 0, TMapCoordF());
        v->Scale = ReadViewNumber(node, cScale);
        v->Rotation = float(ReadViewNumber(node, cRotation));
        v->Picture = PictureFromBase64(node->ReadStr(cPicture, 0, QString()));
        v->Visibility = DocumentOf(node->Find(cVisibility));
        v->Tools = DocumentOf(node->Find(cTools));
        views << v;
    }
    return views;
}

// Takes the lowest free number, not the count plus one: with "Pohled č.1" and "Pohled č.3" present
// it returns "Pohled č.2". The loop needs no limit, since a finite list cannot hold every number.
QString NewViewCaption(const QList<TSavedViewPtr>& Views)
{
    for (int k = 1;; ++k) {
        const QString caption = QStringLiteral("Pohled č.%1").arg(k);
        if (std::none_of(Views.begin(), Views.end(), [&](const TSavedViewPtr& v) {
                return AnsiSameText(v->Caption, caption);
            }))
            return caption;
    }
}

// Caption and Use are left as the caller set them. Without a projection the view also keeps its
// previous centre, scale and rotation, while picture, visibility and tools are replaced in any
// case.
void CaptureView(TSavedView& View, const TMapWindow& Window, int PreviewSize)
{
    if (const IMapProjectionPtr pr = Window.GetProjection()) {
        View.Center = pr->Center();
        View.Scale = pr->Scale();
        View.Rotation = pr->Rotation();
    }
    QImage bmp;
    Window.CopyCacheToBmp(bmp);
    // Cleared first, so that a view captured again without a usable bitmap does not keep its old
    // preview.
    View.Picture = nullptr;
    if (!bmp.isNull() && PreviewSize > 0) {
        const IGdiPicturePtr picture = TGdiPicture::Create();
        picture->LoadFromBitmap(bmp);
        // The longer side becomes PreviewSize and the proportions stay: 1200 × 800 with a size of
        // 300 gives the factor 0.25 and so 300 × 200. A smaller bitmap is enlarged. The conversion
        // to double matters, as integer division would give 0 here.
        picture->Resize(double(PreviewSize) / std::max(bmp.width(), bmp.height()), itJpeg, 85);
        View.Picture = picture;
    }
    // The document exists even without a layer manager and then holds just its root; Tools, in
    // contrast, is null without a GUI service.
    View.Visibility = TXmlDocument::Create(QStringLiteral("Visibility"));
    if (const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr) {
        // The settings tree is built for this window only if there is none yet, and is asked for
        // again afterwards because building may still leave none.
        if (!layers->GetDisplaySettings())
            layers->BuildDisplaySettings(Window.GetWinID());
        if (const IldItemPtr tree = layers->GetDisplaySettings())
            tree->SaveToXml(Window.GetWinID(), View.Visibility->DocumentElement());
    }
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    View.Tools = gui ? gui->GetToolVisibility() : nullptr;
}
