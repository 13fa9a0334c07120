//------------------------------------------------------------------------------
//  zresourceloader.cc
//------------------------------------------------------------------------------
#include "engine/resource/zresourceloader.h"
#include "engine/kernel/zclasspackage.h"

// Supplies the refusing defaults: a loader class that overrides neither step makes both report
// failure, and the resource passed in is left untouched.
zImplementClass("zresourceloader", zResourceLoader, "zroot", nullptr)

zResourceLoader::~zResourceLoader() {}
bool zResourceLoader::InitResource(const char*, zResource*) { return false; }
bool zResourceLoader::Load(const char*, zResource*) { return false; }
