#pragma once
//------------------------------------------------------------------------------
/**
    @class Loader::EntityLoaderBase
    Turns instance rows of the loaded level into live objects. Load gets
    the active layers; a row is in them when its table has no "_Layers",
    its "_Layers" is empty, or one of its ";"-separated layers is active.

    @class Loader::VisibilityBoxLoader
    "VisibilityBox" rows to visibility boxes (no layer check).
    @class Loader::EntityLoader
    Rows of every other category with an instance table to game entities
    through the factory manager (not "Tree", "_Environment",
    "VisibilityBox", "VisibilityCluster").
    @class Loader::EnvironmentLoader
    "_Environment" rows to environment objects.
    @class Loader::VisibilityClusterLoader
    "VisibilityCluster" rows to clusters over the graphics of the
    environment objects they name; runs last.
*/
#include "framework/foundation/refcounted.h"
#include "framework/db2/valuetable.h"
#include "foundation/util/array.h"

namespace Loader
{
class EntityLoaderBase : public Foundation::RefCounted
{
    FoundationDeclareClass(EntityLoaderBase);
public:
    /// creates nothing and returns false here
    virtual bool Load(const Util::Array<zString>& activeLayers);

    static bool IsRowInActiveLayers(Db2::ValueTable* table, int row, const Util::Array<zString>& activeLayers);
    static bool IsAnyLayerActive(const zString& layers, const Util::Array<zString>& activeLayers);
};

class VisibilityBoxLoader : public EntityLoaderBase
{
    FoundationDeclareClass(VisibilityBoxLoader);
public:
    bool Load(const Util::Array<zString>& activeLayers) override;
};

class EntityLoader : public EntityLoaderBase
{
    FoundationDeclareClass(EntityLoader);
public:
    bool Load(const Util::Array<zString>& activeLayers) override;
};

class EnvironmentLoader : public EntityLoaderBase
{
    FoundationDeclareClass(EnvironmentLoader);
public:
    bool Load(const Util::Array<zString>& activeLayers) override;
};

class VisibilityClusterLoader : public EntityLoaderBase
{
    FoundationDeclareClass(VisibilityClusterLoader);
public:
    bool Load(const Util::Array<zString>& activeLayers) override;
};
} // namespace Loader

FoundationRegisterClass(Loader::EntityLoaderBase);
FoundationRegisterClass(Loader::VisibilityBoxLoader);
FoundationRegisterClass(Loader::EntityLoader);
FoundationRegisterClass(Loader::EnvironmentLoader);
FoundationRegisterClass(Loader::VisibilityClusterLoader);
