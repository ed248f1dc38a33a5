// A stand-in sharing library of another application, built in variants by
// compile definitions: SHARE_VERSION (the interface version word),
// SHARE_INIT_REFUSES, SHARE_INIT_THROWS, SHARE_NO_INIT, SHARE_NO_VERSION,
// SHARE_THROWING_EXPORT (AppVersion throws), SHARE_DONE_THROWS,
// SHARE_LEVEL0_ONLY (levels other than 0 are forbidden), SHARE_NO_LEVEL0.
// It answers from fixed texts; what it was asked is appended to the file
// named by the environment variable KARBO_SHARE_LOG, one line per call.
#include "platform/sharelib/ShareLib.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#ifndef SHARE_VERSION
#define SHARE_VERSION 0x0100
#endif

#define SHARE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void logLine(const char* Line)
{
    if (const char* path = std::getenv("KARBO_SHARE_LOG"))
        if (FILE* f = std::fopen(path, "a")) {
            std::fputs(Line, f);
            std::fputc('\n', f);
            std::fclose(f);
        }
}

std::u16string text(const char* s)
{
    std::u16string r;
    for (; *s; ++s)
        r.push_back(char16_t(static_cast<unsigned char>(*s)));
    return r;
}

} // namespace

#ifndef SHARE_NO_VERSION
SHARE_EXPORT uint16_t ShareVersion(void) { return SHARE_VERSION; }
#endif

#ifndef SHARE_NO_INIT
SHARE_EXPORT int ShareInit(const char16_t*, const char16_t*, uint16_t, const char16_t*, int32_t)
{
    logLine("init");
#ifdef SHARE_INIT_THROWS
    throw std::runtime_error("server unreachable");
#endif
#ifdef SHARE_INIT_REFUSES
    return 0;
#else
    return 1;
#endif
}
#endif

SHARE_EXPORT void ShareDone(void)
{
    logLine("done");
#ifdef SHARE_DONE_THROWS
    throw std::runtime_error("still busy");
#endif
}

SHARE_EXPORT void ShareAppVersion(ShareTextVar* Version)
{
#ifdef SHARE_THROWING_EXPORT
    throw std::runtime_error("broken");
#endif
    const std::u16string v = text("2.7.1");
    Version->Set(Version->Owner, v.c_str());
}

SHARE_EXPORT int ShareAllowLevel(const char16_t*, const char16_t*, uint32_t Level)
{
#ifdef SHARE_NO_LEVEL0
    return 0;
#elif defined(SHARE_LEVEL0_ONLY)
    return Level == 0;
#else
    (void)Level;
    return 1;
#endif
}

SHARE_EXPORT void ShareAllowLocalize(ShareTextVar* Captions, const char16_t*, const char16_t*)
{
    const std::u16string v = text("Podle cisla;Podle nazvu");
    Captions->Set(Captions->Owner, v.c_str());
}

// Chooses the object of kind 1 and number 42 on the asked level.
SHARE_EXPORT int ShareDbSelect(const char16_t*, const char16_t*, uint32_t Level, uint8_t* Idt)
{
    logLine("dbselect");
    const uint8_t chosen[SHARE_IDT_SIZE] = {1, uint8_t(Level & 0xFF), uint8_t(Level >> 8), 0, 0, 0, 0, 42, 0, 0, 0};
    for (int i = 0; i < SHARE_IDT_SIZE; ++i)
        Idt[i] = chosen[i];
    return 1;
}
