/*
 * Moves point, line and hatch definitions between objects and an XML document. For writing, a
 * document is created, definitions are appended to its root and the whole is saved. For reading,
 * ReadDefsFile turns size, open and parse failures into a status and passes the parsed document to
 * ReadDefsDocument, which builds the objects and checks each one after its load.
 */
#include "kernel/definitions/DefsFile.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString NVObjectName = QStringLiteral("nv-object");
const QString KindName = QStringLiteral("kind");
const QString ObjectCountName = QStringLiteral("object-count");

// The element of a definition's own content.
QString ContentName(uint8_t Kind)
{
    switch (Kind) {
    case 134:
        return QStringLiteral("point-def");
    case 135:
        return QStringLiteral("line-def");
    case 136:
        return QStringLiteral("hatch-def");
    default:
        return {};
    }
}

// A definition's load logs a broken content and leaves it empty; what was
// read back whole holds every object its content counts.
bool ReadWhole(const IXmlNodePtr& Element, uint8_t Kind, const IObjDef& Def)
{
    // Content of another major version is not read at all.
    if (!Element->ReadStr(QStringLiteral("version"), 0, QString()).startsWith(QLatin1String("1.")))
        return true;
    // Content that is absent cannot be broken, so such a definition counts as whole.
    const IXmlNodePtr content = Element->Find(ContentName(Kind));
    if (!content)
        return true;
    const qint64 count = content->ReadInteger(ObjectCountName, 0, 0);
    // A load that failed inside the definition shows only here: an "object-count" of 3 against an
    // empty list of 0 gives false. A missing count reads as 0 and fits only an empty definition.
    return count >= 0 && count == Def.GetObjectCount();
}

} // namespace

IXmlDocumentPtr NewDefsDocument()
{
    return TXmlDocument::Create(DefsFileRootName);
}

void AddDefToDocument(const IXmlDocumentPtr& Doc, IObjDef& Def)
{
    Doc->DocumentElement()->Add(Def.SaveToXML());
}

bool SaveDefsDocument(const IXmlDocumentPtr& Doc, const QString& FileName)
{
    return Doc && Doc->SaveToFile(FileName);
}

TDefsFileStatus ReadDefsFile(const QString& FileName, uint8_t Kind, QList<IObjDefPtr>& Defs)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return TDefsFileStatus::Unreadable;
    // Tested before readAll, which takes the whole file into memory; a file of exactly the limit
    // still passes.
    if (file.size() > DefsFileMaxSize)
        return TDefsFileStatus::TooLarge;
    auto doc = std::make_shared<TXmlDocument>();
    bool loaded = false;
    try {
        loaded = doc->LoadFromBytes(file.readAll());
    } catch (const Exception& e) {
        // A parser exception ends as a log line and Malformed, so it does not reach the caller.
        WriteLogLine(mtErr, QStringLiteral("ReadDefsFile: ") + e.Message());
    }
    if (!loaded)
        return TDefsFileStatus::Malformed;
    return ReadDefsDocument(doc, Kind, Defs);
}

TDefsFileStatus ReadDefsDocument(const IXmlDocumentPtr& Doc, uint8_t Kind, QList<IObjDefPtr>& Defs)
{
    const IXmlNodePtr root = Doc ? Doc->DocumentElement() : nullptr;
    if (!root || root->Name() != DefsFileRootName)
        return TDefsFileStatus::Malformed;
    QList<IObjDefPtr> found;
    const int count = root->NameCount(NVObjectName);
    for (int i = 0; i < count; ++i) {
        const IXmlNodePtr element = root->Find(NVObjectName, i);
        if (!element || element->ReadInteger(KindName, 0, 0) != Kind)
            continue;
        // The factory must already know the kind, otherwise the first matching element makes the
        // document Malformed.
        const auto def = std::dynamic_pointer_cast<IObjDef>(CreateMapObjectByKind(Kind));
        if (!def)
            return TDefsFileStatus::Malformed;
        def->LoadFromXML(element);
        if (!ReadWhole(element, Kind, *def))
            return TDefsFileStatus::Malformed;
        def->SetLayerType(ltGrf);
        found.append(def);
    }
    // Results gather in a local list, so one broken definition leaves the caller's list untouched.
    // On success the old contents are replaced, not extended.
    Defs = found;
    return TDefsFileStatus::Read;
}

QString DefsFileNameWithExtension(const QString& FileName)
{
    // Any existing extension is kept: "roads" becomes "roads.def", "roads.xml" stays.
    return QFileInfo(FileName).suffix().isEmpty() ? FileName + DefsFileExtension : FileName;
}
