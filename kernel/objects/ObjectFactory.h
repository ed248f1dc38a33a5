#pragma once
// The object factory: one registry in which the map object classes register
// by kind and by class name, and the two ways of creating an empty object
// from them. Graphic files, caches, the archive, imports and exports create
// the object of a stored row through it.
//
// Classes of this library and of the libraries above it register at
// start-up (a class may register under kind 0 to be known by name only);
// a later registration of the same kind or name replaces the earlier one.
// Registering and creating may happen on any thread.
#include "kernel/objects/MapObject.h"

#include <functional>

using TMapObjectCreator = std::function<IMapObjectPtr()>;

void RegisterMapObjectClass(uint8_t Kind, const QString& ClassName, TMapObjectCreator Creator);

// A new empty object of the class registered for Kind. No object for kind 0;
// no object and the log line "Attempt to create unimplemented object class
// (kind: 17)" at ERR for a kind that no class registered.
IMapObjectPtr CreateMapObjectByKind(uint8_t Kind);
// A new empty object of the class whose name equals ClassName without regard
// to ASCII case; no object (and no message) for an unknown name.
IMapObjectPtr CreateMapObjectByClassName(const QString& ClassName);
// The object that Node's attribute "implementing-class" names, loaded from
// Node; no object for a missing attribute or an unknown class.
IMapObjectPtr CreateMapObjectFromXml(const IXmlNodePtr& Node);

// Registers class T under its kind and class name (T created cleared).
template <typename T>
void RegisterMapObjectClass(uint8_t Kind)
{
    RegisterMapObjectClass(Kind, NewMapObject<T>()->ClassName(), [] { return IMapObjectPtr(NewMapObject<T>()); });
}
