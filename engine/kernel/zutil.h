#pragma once
//------------------------------------------------------------------------------
/**
    Small free functions shared by the kernel and the engine's servers.
*/
#include <cstdint>

/// copy of a C string on the String Data Heap; the owner frees it there
char* z_strdup(const char* from);
/// bounded copy that always terminates the buffer
char* z_strncpy(char* dest, const char* src, int destSize);
/// append; the result must fit the buffer
char* z_strcat(char* dest, const char* src, int destSize);
/// glob match: '*', '?', '[a-z]' sets and '\' escapes
bool z_strmatch(const char* str, const char* pat);
/// load a shared library; prints the reason and returns null on failure
void* z_dllopen(const char* name);
/// unload a shared library
void z_dllclose(void* dll);
/// address of a symbol of a loaded library; a missing one is fatal
void* z_dllsymbol(void* dll, const char* sym);
/// four characters to a code, the first in the least significant byte
uint32_t z_fourcc(const char* str);
/// the inverse of z_fourcc; one static buffer, overwritten by each call
const char* z_fourcctostr(uint32_t fourcc);
