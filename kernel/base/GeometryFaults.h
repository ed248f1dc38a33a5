#pragma once
// Where the geometry routines report what they answer with "no result"
// instead of raising: to the log, or to the user as an error message.
#include <QString>

void GeometryLogError(const QString& text);
void GeometryMessageError(const QString& text);
