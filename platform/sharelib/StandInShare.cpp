// A stand-in sharing library of another application, built in variants by
// compile definitions: SHARE_VERSION (the interface version word),
// SHARE_INIT_REFUSES, SHARE_INIT_THROWS, SHARE_NO_INIT, SHARE_NO_VERSION,
// SHARE_THROWING_EXPORT (every export but version, init and done throws), SHARE_DONE_THROWS,
// SHARE_LEVEL0_ONLY (levels other than 0 are forbidden), SHARE_NO_LEVEL0,
// SHARE_BARE (only the version, init and done exports).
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

#ifdef SHARE_THROWING_EXPORT
#define THROW_IF_ASKED() throw std::runtime_error("broken")
#else
#define THROW_IF_ASKED() (void)0
#endif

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

[[maybe_unused]] std::u16string text(const char* s)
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

// A bare library has none of the exports below.
#ifndef SHARE_BARE
SHARE_EXPORT void ShareAppVersion(ShareTextVar* Version)
{
    THROW_IF_ASKED();
    const std::u16string v = text("2.7.1");
    Version->Set(Version->Owner, v.c_str());
}

SHARE_EXPORT int ShareAllowLevel(const char16_t*, const char16_t*, uint32_t Level)
{
    THROW_IF_ASKED();
    (void)Level;
#ifdef SHARE_NO_LEVEL0
    return 0;
#elif defined(SHARE_LEVEL0_ONLY)
    return Level == 0;
#else
    return 1;
#endif
}

SHARE_EXPORT void ShareAllowLocalize(ShareTextVar* Captions, const char16_t*, const char16_t*)
{
    THROW_IF_ASKED();
    // KARBO_SHARE_SEARCHES replaces the answer (a test's own list).
    const char* asked = std::getenv("KARBO_SHARE_SEARCHES");
    const std::u16string v = text(asked ? asked : "Podle cisla;Podle nazvu");
    Captions->Set(Captions->Owner, v.c_str());
}

// Chooses the object of kind 1 and number 42 on the asked level.
SHARE_EXPORT int ShareDbSelect(const char16_t*, const char16_t*, uint32_t Level, uint8_t* Idt)
{
    THROW_IF_ASKED();
    logLine("dbselect");
    const uint8_t chosen[SHARE_IDT_SIZE] = {1, uint8_t(Level & 0xFF), uint8_t(Level >> 8), 0, 0, 0, 0, 42, 0, 0, 0};
    for (int i = 0; i < SHARE_IDT_SIZE; ++i)
        Idt[i] = chosen[i];
    return 1;
}

// Logs the identifier's number of the shown object.
SHARE_EXPORT void ShareDbShow(const char16_t*, const char16_t*, uint8_t* Idt)
{
    THROW_IF_ASKED();
    const std::string line = "dbshow " + std::to_string(Idt[7] | (Idt[8] << 8));
    logLine(line.c_str());
}

// Chooses the object of kind 2, level 1 and number 7.
SHARE_EXPORT int ShareGrfSelect(const char16_t*, const char16_t*, uint8_t* Idt)
{
    THROW_IF_ASKED();
    logLine("grfselect");
    const uint8_t chosen[SHARE_IDT_SIZE] = {2, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0};
    for (int i = 0; i < SHARE_IDT_SIZE; ++i)
        Idt[i] = chosen[i];
    return 1;
}

// Stores the object that the file named by KARBO_SHARE_OBJECT holds (its
// 11-byte identifier, then its stored bytes); nothing without the file.
SHARE_EXPORT void ShareLocalize(ShareObjectVar* Object, const char16_t*, const char16_t*, int32_t Index)
{
    THROW_IF_ASKED();
    const std::string line = "localize " + std::to_string(Index);
    logLine(line.c_str());
    const char* path = std::getenv("KARBO_SHARE_OBJECT");
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return;
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    if (bytes.size() < SHARE_IDT_SIZE)
        return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Object->Set(Object->Owner, data, data + SHARE_IDT_SIZE, int32_t(bytes.size() - SHARE_IDT_SIZE));
}

// Names an object "Vodovod" and its number, after the default name.
SHARE_EXPORT void ShareObjectName(ShareTextVar* Name, const uint8_t* Idt)
{
    THROW_IF_ASKED();
    const std::string text = "Vodovod " + std::to_string(Idt[7] | (Idt[8] << 8));
    const std::u16string v = ::text(text.c_str());
    Name->Set(Name->Owner, v.c_str());
}
#endif
