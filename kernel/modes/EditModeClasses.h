#pragma once
// Every edit mode's class, registered by its name in one place: the
// graphic-file layer's activation runs these creators with "Mode", and the
// dispatcher then makes the mode of an object's kind.
#include <QStringList>

void RegisterEditModeClasses();
// The class names RegisterEditModeClasses registers (a test harness takes
// them back out by these).
const QStringList& EditModeClassNames();
