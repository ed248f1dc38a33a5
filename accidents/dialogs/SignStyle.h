#pragma once
// How the objects of an accident sketch look: drawn as a traffic sign of the
// code list, and marked with one of the five states of a sketch object
// (plain, transparent, crossed out, crossed out with a black or a grey
// outline and no expiry).
#include "accidents/data/CisZnacek.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DateTime.h"

class IGrfObject;

// The date value of 31 December 2999, the expiry of every state but 4.
inline constexpr TDateTime cSketchExpiry = 401768;
// The opacity of an emphasised object's outline, filling and cross-out.
inline constexpr TOpacity cEmphasisOpacity = 64;

// Gives a point, line or area the display of Sign: its symbol, line or
// filling and outline definitions at their natural size in metres. Objects
// of other kinds are left as they are.
void StyleObjectBySign(IGrfObject& Obj, const TCisZnacekRec& Sign);

// Gives Obj the own attributes, cross-out and expiry time of State (0 to 4).
void StyleObjectByState(IGrfObject& Obj, int State, bool Emphasised);
