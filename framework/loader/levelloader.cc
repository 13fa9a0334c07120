//------------------------------------------------------------------------------
//  levelloader.cc
//------------------------------------------------------------------------------
#include "framework/loader/levelloader.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/worldservices.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/system/messagebox.h"

namespace Loader
{
namespace
{
// Sets the text and draws a frame at once, because the load runs in one go and the text alone
// would not reach the screen before the next long step. The loader server must be open, as both
// calls assert it.
void
Progress(const char* text)
{
    LoaderServer::Instance()->SetProgressText(text);
    LoaderServer::Instance()->UpdateProgressDisplay();
}

/// a box the physics and graphics levels can be made over: finite, its
/// extents not negative and both its corners within float range
bool
IsSoundBox(const vector3& center, const vector3& extents)
{
    // The bound also shuts out infinities. A flat box passes: extents (10, 0, 10) are accepted,
    // while (10, -1, 10) fail on the second pass of the loop.
    const float most = 1.0e7f;
    const float cs[3] = { center.x, center.y, center.z };
    const float es[3] = { extents.x, extents.y, extents.z };
    for (int i = 0; i < 3; i++)
    {
        // NaN fails every comparison
        if (!(es[i] >= 0.0f && es[i] <= most && cs[i] >= -most && cs[i] <= most))
        {
            return false;
        }
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
Ptr<Db2::Reader>
LevelLoader::OpenLevelRow(Db2::Database* db, const zString& levelName, const zString& file, zString& why)
{
    // The level name is matched against the Id column, so the number of rows found tells whether
    // the level is missing, unique or there more than once.
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(db);
    reader->SetTableName("_Instance_Levels");
    reader->AddFilterAttr(Attr::Attribute(Attr::Id, levelName));
    if (!reader->Open())
    {
        why.Format("the level '%s' of the game database '%s' cannot be read: %s", Core::QuotedText(levelName.Get()).Get(),
                   Core::QuotedText(file.Get()).Get(), ::Platform::OneLine(reader->GetError().Get()).c_str());
        // A null result is the only sign of failure the caller gets, so why is filled on each path
        // that returns it.
        return Ptr<Db2::Reader>();
    }
    if (1 != reader->GetNumRows())
    {
        if (0 == reader->GetNumRows())
        {
            why.Format("there is no level '%s' in the game database '%s'", Core::QuotedText(levelName.Get()).Get(),
                       Core::QuotedText(file.Get()).Get());
        }
        else
        {
            why.Format("the level '%s' is in the game database '%s' %d times", Core::QuotedText(levelName.Get()).Get(),
                       Core::QuotedText(file.Get()).Get(), reader->GetNumRows());
        }
        // The count is read for the message above before the reader is closed.
        reader->Close();
        return Ptr<Db2::Reader>();
    }
    // The reader goes out still open and not yet set to a row. The caller sets the row, reads its
    // columns and closes it.
    return reader;
}

//------------------------------------------------------------------------------
bool
LevelLoader::Load(const zString& levelName, zString& why)
{
    Progress("Query Database...");
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    // The mangled file name serves only the messages. All refusals happen here, before physics,
    // graphics or entities are touched, so a false result leaves the world as it was.
    Ptr<Db2::Reader> reader = OpenLevelRow(db, levelName, zFileServer2::Instance()->ManglePath(db->GetFilename()), why);
    if (!reader.isvalid())
    {
        return false;
    }
    reader->SetToRow(0);
    // a row without the box's columns has no box either
    const bool boxed = reader->HasAttr(Attr::Center) && reader->HasAttr(Attr::Extents);
    vector3 center = boxed ? reader->GetVector3(Attr::Center) : vector3();
    vector3 extents = boxed ? reader->GetVector3(Attr::Extents) : vector3();
    // Without both columns the two vectors hold no level data, so boxed is tested first and their
    // values are not looked at.
    if (!boxed || !IsSoundBox(center, extents))
    {
        // the box the setup manager gives an empty world
        z_printf("LevelLoader::Load(): the level '%s' of the world database '%s' has no sound box (\"Center\", \"Extents\"); "
                 "the default box is used\n",
                 Core::QuotedText(levelName.Get()).Get(),
                 Core::QuotedText(Db2::DbServer::Instance()->GetGameDatabase()->GetFilename().Get()).Get());
        center = vector3(0.0f, 0.0f, 0.0f);
        extents = vector3(500.0f, 100.0f, 500.0f);
    }
    Managers::WorldServices* services = Managers::WorldServices::Instance();

    bbox3 box(center, extents);
    services->SetPhysicsLevel(&box);
    // Graphics and trees get the level's x and z range but a fixed height of -5000 to 5000,
    // whatever the row says. Physics keeps the box's own height. A level box from y = -100 to 100
    // thus stays so for physics only.
    bbox3 tall = box;
    tall.vmin.y = -5000.0f;
    tall.vmax.y = 5000.0f;
    services->SetGraphicsLevel(&tall, 5);
    services->SetTreeLevelBox(tall);

    // "day;rain" gives the two active layers "day" and "rain". Without the column the list is
    // empty, and rows that name a layer are then left out by the loaders that check layers.
    Util::Array<zString> layers = reader->HasAttr(Attr::_Layers) ? reader->GetString(Attr::_Layers).Tokenize(";") : Util::Array<zString>();

    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    // The instance rows must be loaded first: both the progress maximum and the entity loaders
    // below depend on them. The world's levels are also set up by now, so the loaders can place
    // objects in them.
    cats->LoadInstances(levelName);
    // a level without instance rows still needs a positive maximum
    int numInstances = cats->GetNumInstances();
    LoaderServer::Instance()->SetMaxProgressValue(numInstances > 0 ? numInstances : 1);
    LoaderServer::Instance()->LoadEntities(layers);

    // NavMesh is the last column needed. It is copied out before the reader closes, since the
    // navigation map is loaded afterwards.
    zString navMesh = reader->HasAttr(Attr::NavMesh) ? reader->GetString(Attr::NavMesh) : zString();
    reader->Close();
    Progress("Loading Navigation Map...");
    NavMapLoader::LoadNavMap(levelName, navMesh);
    Progress("Level Loader Done...");
    return true;
}

//------------------------------------------------------------------------------
bool
NavMapLoader::LoadNavMap(const zString& levelName, const zString& navMeshName)
{
    // Only the text after the last dot counts, and case matters: "export:navigation/a.map" is
    // taken as given, while "a.MAP", "a" or an empty name lead to the path made from the level
    // name.
    const char* dot = strrchr(navMeshName.Get(), '.');
    bool named = navMeshName.IsValid() && dot && (0 == strcmp(dot + 1, "map"));
    zString mapPath;
    if (named)
    {
        mapPath = navMeshName;
    }
    else
    {
        mapPath.Format("export:navigation/%s.map", levelName.Get());
    }
    if (zFileServer2::Instance()->FileExists(mapPath))
    {
        if (!Managers::WorldServices::Instance()->LoadNavigationMap(mapPath))
        {
            z_printf("No navmap loaded for level '%s'\n", Core::QuotedText(levelName.Get()).Get());
        }
        LoadNavMapBorder(mapPath);
    }
    else if (named)
    {
        // Only a map the level names itself is reported as missing. A level that names none may
        // have no map at all, so that case stays silent.
        z_printf("Navmap file '%s' not exist!\n", Core::QuotedText(mapPath.Get()).Get());
    }
    return true;
}

void
NavMapLoader::LoadNavMapBorder(const zString& navMapFile)
{
    z_assert(navMapFile.IsValid());
    Managers::WorldServices* services = Managers::WorldServices::Instance();
    // The border consists of physics shapes only, so without physics there is nothing to attach
    // them to.
    if (!services->HasPhysics())
    {
        return;
    }
    const char* path = navMapFile.Get();
    const char* cut = 0;
    for (const char* p = path; *p; p++)
    {
        if ('/' == *p || '\\' == *p || ':' == *p)
        {
            cut = p;
        }
    }
    // The separator stays with the directory. For "export:navigation/town.map" the cut is at index
    // 17, so dir is the first 18 characters, "export:navigation/", and base becomes "town". A path
    // without a separator gets an empty dir.
    zString dir = cut ? navMapFile.ExtractRange(0, (int)(cut - path) + 1) : zString();
    // the name Map::Save gives the pieces: the file name without its extension
    zString base(cut ? cut + 1 : path);
    base.StripExtension();
    // The pieces are counted by looking for files: "town_0.zvx2", "town_1.zvx2" and so on until
    // one is missing. The numbers must have no gap, as with 0, 1 and 3 on disk the last is not
    // attached.
    for (int k = 0;; k++)
    {
        zString mesh;
        mesh.Format("%s%s_%d%s", dir.Get(), base.Get(), k, ".zvx2");
        if (!zFileServer2::Instance()->FileExists(mesh))
        {
            break;
        }
        services->AttachStaticMeshShape(matrix44(), "NavMapBorder", mesh, 0, 5, 0x20000);
    }
}
} // namespace Loader
