#pragma once
//------------------------------------------------------------------------------
/**
    Steps of the foundation's start-up, thread start and exit that belong to
    other modules. Each module fills in its own step in setuphooks.cc.
*/
namespace Core
{
namespace SetupHooks
{
/// create the blob data heap ("Util.Blob.DataHeap")
void CreateBlobDataHeap();
/// destroy the blob data heap
void DestroyBlobDataHeap();
/// start the socket layer; fatal on failure
void StartSocketLayer();
/// create the global string-atom table
void CreateGlobalStringAtomTable();
/// destroy the global string-atom table
void DestroyGlobalStringAtomTable();
/// create the calling thread's local string-atom table
void CreateThreadStringAtomTable();
/// destroy the calling thread's local string-atom table
void DestroyThreadStringAtomTable();
} // namespace SetupHooks
} // namespace Core
