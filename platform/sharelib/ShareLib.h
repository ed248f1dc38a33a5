/* The interface of another application's sharing library: the exports this
 * program looks up by name, with C linkage. Texts are zero-terminated UTF-16
 * strings (a null pointer for an empty text). An identifier of a graphic
 * object is the packed 11-byte form: kind (1 byte), level (2), specification
 * (4), number (4), little endian. No C++ object of the program crosses this
 * interface: a text or an object the library answers goes through the
 * caller's setter in a variable record. */
#ifndef KARBO_SHARELIB_H
#define KARBO_SHARELIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SHARE_IDT_SIZE 11

/* A text variable of the caller: the library calls Set once with its answer. */
typedef struct ShareTextVar
{
    void* Owner;
    void (*Set)(void* Owner, const char16_t* Text);
} ShareTextVar;

/* An object variable of the caller, empty on entry: the library stores one
 * graphic object as its identifier and its stored bytes (the object's data
 * as a graphic file keeps them, in the form of the program's current object
 * version), or leaves it empty. */
typedef struct ShareObjectVar
{
    void* Owner;
    void (*Set)(void* Owner, const uint8_t* Idt, const uint8_t* Data, int32_t Size);
} ShareObjectVar;

typedef uint16_t (*TShareVersion)(void);
typedef int (*TShareInit)(const char16_t* AppEntry, const char16_t* ServerAddress, uint16_t ServerPort,
                          const char16_t* AppName, int32_t UserID);
typedef void (*TShareDone)(void);
typedef void (*TShareAppVersion)(ShareTextVar* Version);
typedef int (*TShareAllowLevel)(const char16_t* GrfTableName, const char16_t* Password, uint32_t Level);
typedef void (*TShareDbShow)(const char16_t* GrfTableName, const char16_t* Password, uint8_t* Idt);
typedef int (*TShareDbSelect)(const char16_t* GrfTableName, const char16_t* Password, uint32_t Level, uint8_t* Idt);
typedef int (*TShareGrfSelect)(const char16_t* GrfTableName, const char16_t* Password, uint8_t* Idt);
typedef void (*TShareAllowLocalize)(ShareTextVar* Captions, const char16_t* GrfTableName, const char16_t* Password);
typedef void (*TShareLocalize)(ShareObjectVar* Object, const char16_t* GrfTableName, const char16_t* Password,
                               int32_t Index);
/* Name holds the default name on entry; the object goes as its identifier. */
typedef void (*TShareObjectName)(ShareTextVar* Name, const uint8_t* Idt);

#ifdef __cplusplus
}
#endif

#endif
