/*
 * Keeps one process-wide table of creator functions, filled by registration and consulted whenever
 * an empty map object is needed. Registration and both lookups take the same lock; the lookups
 * copy the creator out and call it after the lock is released. Creation from XML goes through the
 * class name lookup and then lets the new object load itself from the node.
 */
#include "kernel/objects/ObjectFactory.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"

#include <QList>
#include <array>
#include <mutex>

namespace {

struct TNamedCreator
{
    QString Name;
    TMapObjectCreator Creator;
};

struct TRegistry
{
    std::mutex Lock;
    std::array<TMapObjectCreator, 256> ByKind;
    // In the order registered: the first match wins.
    QList<TNamedCreator> ByName;
};

TRegistry& Registry()
{
    // Built on the first call, so classes that register during static initialisation find the
    // table ready whatever the order of their source files.
    static TRegistry registry;
    return registry;
}

} // namespace

void RegisterMapObjectClass(uint8_t Kind, const QString& ClassName, TMapObjectCreator Creator)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // The kind table takes a copy, and this must come before the name list moves Creator away.
    if (Kind != 0)
        r.ByKind[Kind] = Creator;
    for (TNamedCreator& named : r.ByName) {
        if (SameText(named.Name, ClassName)) {
            named.Creator = std::move(Creator);
            return;
        }
    }
    r.ByName.append({ClassName, std::move(Creator)});
}

IMapObjectPtr CreateMapObjectByKind(uint8_t Kind)
{
    if (Kind == 0)
        return nullptr;
    TMapObjectCreator creator;
    {
        TRegistry& r = Registry();
        std::lock_guard guard(r.Lock);
        // A creator run under this non-recursive mutex would deadlock if it registered or created
        // another object.
        creator = r.ByKind[Kind];
    }
    if (!creator) {
        WriteLogLineFmt(mtErr, QStringLiteral("Attempt to create unimplemented object class (kind: %s)"),
                        {QString::number(Kind)});
        return nullptr;
    }
    return creator();
}

IMapObjectPtr CreateMapObjectByClassName(const QString& ClassName)
{
    TMapObjectCreator creator;
    {
        TRegistry& r = Registry();
        std::lock_guard guard(r.Lock);
        for (const TNamedCreator& named : r.ByName) {
            if (SameText(named.Name, ClassName)) {
                creator = named.Creator;
                break;
            }
        }
    }
    return creator ? creator() : nullptr;
}

IMapObjectPtr CreateMapObjectFromXml(const IXmlNodePtr& Node)
{
    if (!Node)
        return nullptr;
    IMapObjectPtr Obj =
        CreateMapObjectByClassName(Node->ReadAttribute(QStringLiteral("implementing-class"), QString()).toString());
    if (Obj)
        Obj->LoadFromXML(Node);
    return Obj;
}
