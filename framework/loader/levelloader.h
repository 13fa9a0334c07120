#pragma once
//------------------------------------------------------------------------------
/**
    @class Loader::LevelLoader
    Fills the running world with one level of the game database: its row
    of "_Instance_Levels" sizes physics, graphics cell tree and trees by
    the level's box, its "_Layers" are the active layers, its instance
    rows become entities through the loader server's entity loaders, and
    its navigation map is loaded last.

    @class Loader::NavMapLoader
    The navigation map of a level ("NavMesh" when it names a ".map" file,
    else "export:navigation/<level>.map") and its border meshes
    "<dir><name>_<k>.zvx2", k = 0, 1, ... as static physics shapes.
*/
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"

namespace Db2
{
class Database;
class Reader;
} // namespace Db2

namespace Loader
{
class LevelLoader
{
public:
    /// true when the level was loaded; false before anything is loaded,
    /// with one line naming the file in why, when its row cannot be read
    /// or the level has no row or more than one
    static bool Load(const zString& levelName, zString& why);
    /// the level's one row of "_Instance_Levels" in db, open; null with one
    /// line naming file (the name db is told by) in why, as Load refuses it
    static Ptr<Db2::Reader> OpenLevelRow(Db2::Database* db, const zString& levelName, const zString& file, zString& why);
};

class NavMapLoader
{
public:
    /// always true; a map that is missing or does not load leaves the level without navigation
    static bool LoadNavMap(const zString& levelName, const zString& navMeshName);
    static void LoadNavMapBorder(const zString& navMapFile);
};
} // namespace Loader
