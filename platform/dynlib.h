#pragma once
//------------------------------------------------------------------------------
/**
    Shared libraries.
*/
namespace Platform
{
/// load a library by file name; null on failure
void* LibraryOpen(const char* name);
/// unload a library
void LibraryClose(void* lib);
/// address of a symbol, or null
void* LibrarySymbol(void* lib, const char* sym);
/// the text of the last failure of the three calls above
const char* LibraryError();
} // namespace Platform
