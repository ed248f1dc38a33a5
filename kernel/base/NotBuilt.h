#pragma once
// A neutral answer that stands in for a part of the system that a later step
// builds carries KARBO_NOT_BUILT("what"), so that one search lists what is
// still missing. The first time a marked place runs it writes one debug line
// naming the place and what it waits for, in the logging category
// "karbo.notbuilt" (silent unless that category's debug output is switched
// on, e.g. QT_LOGGING_RULES="karbo.notbuilt.debug=true"); later runs stay
// silent. A body stays plain, without the marker, where doing nothing is
// the behaviour itself.
//
// Any thread may pass a marked place: the once-only test is atomic.
#include <QLoggingCategory>
#include <QtGlobal>
#include <atomic>

Q_DECLARE_LOGGING_CATEGORY(lcNotBuilt)

// Writes the debug line unless Reported was already set, and sets it.
void ReportNotBuilt(std::atomic_flag& Reported, const char* What, const char* Where);

#define KARBO_NOT_BUILT(What)                                                                                 \
    do {                                                                                                      \
        static std::atomic_flag karboNotBuiltReported_;                                                       \
        ReportNotBuilt(karboNotBuiltReported_, What, Q_FUNC_INFO);                                           \
    } while (false)
