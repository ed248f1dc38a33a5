#pragma once
// Named point, line and hatch definitions with objects, for the tests of the
// definitions file and the definitions dialogs, and the stored form by which
// two definitions are compared.
#include "kernel/base/IStream.h"
#include "kernel/base/Xml.h"
#include "kernel/definitions/ObjDefTestSupport.h"
#include "kernel/definitions/ObjHatchDef.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjPointDef.h"

#include <QByteArray>
#include <QString>

namespace defsamples {

// A point symbol 40 x 40 m: a cross of lines and a box.
inline std::shared_ptr<tObjPointDef> Point(int32_t Number, const QString& Name)
{
    auto d = NewMapObject<tObjPointDef>();
    d->SetNumber(Number);
    d->SetDefName(Name);
    d->SetLeft(20);
    d->SetRight(20);
    d->SetTop(20);
    d->SetBottom(20);
    d->ObjectAdd(deftest::FrameLine({{-20, 0}, {20, 0}}, 1));
    d->ObjectAdd(deftest::FrameLine({{0, -20}, {0, 20}}, 1));
    d->ObjectAdd(deftest::FrameBox(5, 5, 15, 15, 2, 2));
    return d;
}

// A line style 6 m wide with a period of 20 m and one dash.
inline std::shared_ptr<TObjLineDef> Line(int32_t Number, const QString& Name)
{
    auto d = NewMapObject<TObjLineDef>();
    d->SetNumber(Number);
    d->SetDefName(Name);
    d->SetWidth(6);
    d->SetLength(20);
    d->SetStartLength(4);
    d->ObjectAdd(deftest::FrameLine({{2, 0}, {14, 0}}, 1));
    return d;
}

// A hatch tile 16 x 12 m with one diagonal.
inline std::shared_ptr<TObjHatchDef> Hatch(int32_t Number, const QString& Name)
{
    auto d = NewMapObject<TObjHatchDef>();
    d->SetNumber(Number);
    d->SetDefName(Name);
    d->SetWidth(16);
    d->SetHeight(12);
    d->ObjectAdd(deftest::FrameLine({{0, 0}, {16, 12}}, 1));
    return d;
}

// The definition's content as it stores it (its identifier and history
// left out), to compare two definitions.
inline QByteArray Content(IObjDef& Def)
{
    TMemoryIStream data;
    Def.SaveToDataDyn(data);
    return data.Data();
}

// The definition's own content as the definitions file carries it (the
// element "point-def", "line-def" or "hatch-def" of its XML form), to compare
// a definition with one that went through a file.
inline QString XmlContent(IObjDef& Def)
{
    const IXmlNodePtr node = Def.SaveToXML();
    for (int i = 0; i < node->ChildCount(); ++i) {
        const IXmlNodePtr child = node->GetChildNodes(i);
        if (child->Name().endsWith(QLatin1String("-def"))) {
            auto doc = std::make_shared<TXmlDocument>();
            doc->SetDocumentElement(child);
            QString text;
            doc->SaveToXml(text);
            return text;
        }
    }
    return {};
}

// The written text with the value of the first element Element after
// position From replaced by Value (a file spoiled on purpose).
inline QByteArray SetElementText(QByteArray Text, qsizetype From, const char* Element, const QByteArray& Value)
{
    const qsizetype at = Text.indexOf(QByteArray(QByteArray("<") + Element), From);
    if (at < 0)
        return Text;
    const qsizetype value = Text.indexOf('>', at) + 1;
    return Text.replace(value, Text.indexOf('<', value) - value, Value);
}

} // namespace defsamples
