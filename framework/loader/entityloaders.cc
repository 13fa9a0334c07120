//------------------------------------------------------------------------------
//  entityloaders.cc
//------------------------------------------------------------------------------
#include "framework/loader/entityloaders.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/valuetable.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/worldservices.h"
#include "foundation/util/blob.h"
#include <cstring>

namespace Loader
{
// Fills the world from the instance tables of the world database: visibility boxes, game entities,
// environment objects and visibility clusters each have a loader with the same Load call.
// Environment objects and game entities are filtered by the active layers, while the two
// visibility loaders take their rows whatever the layers are. The cluster loader looks up
// environment entities by GUID in the manager that EnvironmentLoader fills, so it has to run after
// that loader to find them. Unusable data is reported and left out, and the derived loaders still
// return true.
FoundationImplementClass(Loader::EntityLoaderBase, Foundation::RefCounted);
FoundationImplementClass(Loader::VisibilityBoxLoader, Loader::EntityLoaderBase);
FoundationImplementClass(Loader::EntityLoader, Loader::EntityLoaderBase);
FoundationImplementClass(Loader::EnvironmentLoader, Loader::EntityLoaderBase);
FoundationImplementClass(Loader::VisibilityClusterLoader, Loader::EntityLoaderBase);

using Managers::CategoryManager;
using Managers::WorldServices;

namespace
{
/// a progress report: text, ten steps of the bar, one frame of the display
void
Report(const zString& text)
{
    // Each call updates the display once, which is why the loaders report only about every tenth
    // object instead of each one.
    LoaderServer* loader = LoaderServer::Instance();
    loader->SetProgressText(text);
    loader->AdvanceProgress(10);
    loader->UpdateProgressDisplay();
}
/// the category's instance rows, when its table has every column the
/// loader reads; else null, with one line naming the file, table and column
Db2::ValueTable*
InstanceRows(const char* category, std::initializer_list<Attr::AttrId> columns)
{
    CategoryManager* cats = CategoryManager::Instance();
    // A category without an instance table is an ordinary case and gives null without a message.
    if (!cats->HasInstanceTable(category))
    {
        return 0;
    }
    Db2::ValueTable* table = cats->GetInstanceTable(category);
    for (const Attr::AttrId& id : columns)
    {
        // Checking the columns once up front spares the callers a test per row; the first missing
        // column ends the search, so at most one line is printed.
        if (!table->HasColumn(id))
        {
            z_printf("%s Its rows are left out.\n", Db2::MissingColumn(Db2::DbServer::Instance()->GetGameDatabase(),
                                                                     cats->GetCategory(category).GetInstanceTableName(), id).Get());
            return 0;
        }
    }
    return table;
}
} // namespace

//------------------------------------------------------------------------------
bool
EntityLoaderBase::Load(const Util::Array<zString>& activeLayers)
{
    // The base loads nothing and reports failure; derived loaders supply the real work.
    return false;
}

bool
EntityLoaderBase::IsAnyLayerActive(const zString& layers, const Util::Array<zString>& activeLayers)
{
    // The cell lists layer names separated by semicolons, and one match is enough: "a;b" passes
    // when only b is active.
    Util::Array<zString> names = layers.Tokenize(";");
    for (IndexT i = 0; i < names.Size(); i++)
    {
        if (InvalidIndex != activeLayers.FindIndex(names[i]))
        {
            return true;
        }
    }
    return false;
}

bool
EntityLoaderBase::IsRowInActiveLayers(Db2::ValueTable* table, int row, const Util::Array<zString>& activeLayers)
{
    // A table without the column, or a row with an empty cell, belongs to no particular layer and
    // is loaded whatever the active layers are.
    if (!table->HasColumn(Attr::_Layers))
    {
        return true;
    }
    const zString& layers = table->GetString(Attr::_Layers, row);
    return layers.IsEmpty() || IsAnyLayerActive(layers, activeLayers);
}

//------------------------------------------------------------------------------
bool
VisibilityBoxLoader::Load(const Util::Array<zString>& activeLayers)
{
    WorldServices* services = WorldServices::Instance();
    // The begin and end calls stay outside the table test, so they remain paired even when there
    // are no rows to attach.
    services->BeginAttachVisibilityBoxes();
    if (Db2::ValueTable* table = InstanceRows("VisibilityBox", { Attr::Transform }))
    {
        for (int row = 0; row < table->GetNumRows(); row++)
        {
            services->AttachVisibilityBox(table->GetMatrix44(Attr::Transform, row));
        }
    }
    services->EndAttachVisibilityBoxes();
    return true;
}

//------------------------------------------------------------------------------
bool
EntityLoader::Load(const Util::Array<zString>& activeLayers)
{
    // The last three categories have loaders of their own here; making game entities from them as
    // well would load their rows twice.
    static const char* const Skipped[] = { "Tree", "_Environment", "VisibilityBox", "VisibilityCluster" };
    CategoryManager* cats = CategoryManager::Instance();
    Managers::FactoryManager* factory = Managers::FactoryManager::Instance();
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    int count = 0;
    for (int c = 0; c < cats->GetNumCategories(); c++)
    {
        const zString name = cats->GetCategoryByIndex(c).GetName();
        // This has to be known before GetInstanceTable is called further down.
        bool skip = !cats->HasInstanceTable(name);
        for (const char* s : Skipped)
        {
            skip = skip || (name == s);
        }
        if (skip)
        {
            continue;
        }
        // Tested per category, so a missing blueprint prints one line however many rows the
        // category has.
        if (!factory->HasBluePrint(name))
        {
            // a category of the static database that no blueprint makes
            z_printf("EntityLoader: the world database '%s' has the category '%s', which no blueprint makes; its entities are left out\n",
                     Core::QuotedText(Db2::DbServer::Instance()->GetStaticDatabase()->GetFilename().Get()).Get(),
                     Core::QuotedText(name.Get()).Get());
            continue;
        }
        Db2::ValueTable* table = cats->GetInstanceTable(name);
        for (int row = 0; row < table->GetNumRows(); row++)
        {
            // Filtering comes before creation, so a row outside the active layers never becomes an
            // entity.
            if (!IsRowInActiveLayers(table, row, activeLayers))
            {
                continue;
            }
            Ptr<Game::Entity> entity = factory->CreateEntityByCategory(name, table, row, Game::Entity::LivePool);
            // The count runs across categories and includes only created entities. With 25 of
            // them, reports come before the 1st, 11th and 21st are attached, which moves the bar
            // by 30 steps.
            if (0 == count % 10)
            {
                // Not each category has these attributes, so both are tested before reading; a
                // missing one shows as empty text.
                zString id = entity->HasAttr(Attr::Id) ? entity->GetString(Attr::Id) : zString();
                zString gfx = entity->HasAttr(Attr::Graphics) ? entity->GetString(Attr::Graphics) : zString();
                zString text;
                text.Format("Loading game entity '%s' (gfx=%s)...", Core::QuotedText(id.Get()).Get(),
                            Core::QuotedText(gfx.Get()).Get());
                Report(text);
            }
            entities->AttachEntity(entity);
            count++;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
EnvironmentLoader::Load(const Util::Array<zString>& activeLayers)
{
    Db2::ValueTable* table = InstanceRows("_Environment", { Attr::Graphics, Attr::_ID, Attr::Guid, Attr::Transform });
    Managers::EnvEntityManager* env = Managers::EnvEntityManager::Instance();
    // A null table ends the loop at once, so a level without usable environment rows still counts
    // as loaded.
    for (int row = 0; table && row < table->GetNumRows(); row++)
    {
        if (!IsRowInActiveLayers(table, row, activeLayers))
        {
            continue;
        }
        // The row number decides here, unlike in EntityLoader, so a tenth row that its layers
        // leave out brings no report.
        if (0 == row % 10)
        {
            zString text;
            text.Format("Loading env object '%s'...",
                        Core::QuotedText(table->GetString(Attr::Graphics, row).Get()).Get());
            Report(text);
        }
        env->CreateEnvEntity(table, row);
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Blobs shorter than their counts are data errors: the row reads what
    its blobs hold and says so. A cluster without boxes, objects or any
    graphics entity is left out with a warning, since a cluster needs at
    least one of each.
*/
bool
VisibilityClusterLoader::Load(const Util::Array<zString>& activeLayers)
{
    WorldServices* services = WorldServices::Instance();
    services->BeginAttachVisibilityClusters();
    // Without the manager the pointer is null and each lookup below takes the warning branch, so
    // clusters end up without graphics and are left out.
    Managers::EnvEntityManager* env = Managers::EnvEntityManager::HasInstance() ? Managers::EnvEntityManager::Instance() : 0;
    if (Db2::ValueTable* table = InstanceRows("VisibilityCluster", { Attr::VCNumBoundingBoxes, Attr::VCNumEnvObjects, Attr::VCBoundingBoxes,
                                                                     Attr::VCEnvObjects, Attr::VCEnvObjectNames }))
    {
        for (int row = 0; row < table->GetNumRows(); row++)
        {
            int numBoxes = table->GetInt(Attr::VCNumBoundingBoxes, row);
            int numEnvObjects = table->GetInt(Attr::VCNumEnvObjects, row);
            // Ruled out before the counts serve as an array size and as loop limits.
            if ((numBoxes <= 0) || (numEnvObjects <= 0))
            {
                z_printf("WARNING: VisibilityClusterLoader: cluster row %d has %d boxes and %d objects (\"VCNumBoundingBoxes\", "
                         "\"VCNumEnvObjects\"); left out\n", row, numBoxes, numEnvObjects);
                continue;
            }
            const Util::Blob& boxBlob = table->GetBlob(Attr::VCBoundingBoxes, row);
            const Util::Blob& guidBlob = table->GetBlob(Attr::VCEnvObjects, row);
            // The division rounds down, so an incomplete last element is ignored: 40 bytes of
            // GUIDs at 16 bytes each hold 2.
            int boxesHeld = (int)(boxBlob.Size() / sizeof(matrix44));
            int guidsHeld = (int)(guidBlob.Size() / 16);
            if (boxesHeld < numBoxes || guidsHeld < numEnvObjects)
            {
                z_printf("WARNING: VisibilityClusterLoader: cluster row %d holds %d of %d boxes and %d of %d objects\n", row,
                         boxesHeld, numBoxes, guidsHeld, numEnvObjects);
                // Each count drops to what its blob holds, so the copies below stay inside the
                // data. With 4 boxes announced and 3 held, 3 are read; a blob longer than its
                // count has its surplus ignored.
                numBoxes = boxesHeld < numBoxes ? boxesHeld : numBoxes;
                numEnvObjects = guidsHeld < numEnvObjects ? guidsHeld : numEnvObjects;
            }
            Util::Array<matrix44> boxes(numBoxes, 8);
            for (int b = 0; b < numBoxes; b++)
            {
                matrix44 m;
                // The blob holds raw bytes in the memory layout of matrix44. Copying them out
                // avoids relying on the blob's alignment.
                memcpy(&m, (const char*)boxBlob.GetData() + b * sizeof(matrix44), sizeof(matrix44));
                boxes.Append(m);
            }
            // The names serve only the warning below; entities are found by GUID. The list may be
            // shorter than the GUID list, in which case the warning shows the GUID instead.
            Util::Array<zString> names = table->GetString(Attr::VCEnvObjectNames, row).Tokenize(";");
            Util::Array<Ptr<WorldServices::GfxEntity>> gfxEntities;
            for (int k = 0; k < numEnvObjects; k++)
            {
                zGuid guid = zGuid::FromBinary((const unsigned char*)guidBlob.GetData() + k * 16, 16);
                if (env && env->HasEnvEntity(guid))
                {
                    // One environment entity can bring several graphics entities, and all of them
                    // join the cluster.
                    gfxEntities.AppendArray(env->GetGraphicsEntities(guid));
                }
                else
                {
                    z_printf("WARNING: VisibilityClusterLoader: environment entity '%s' not found (might be animated or have physics!)\n",
                             Core::QuotedText(k < names.Size() ? names[k].Get() : guid.AsString().Get()).Get());
                }
            }
            // Reached when none of the GUIDs led to a graphics entity; a cluster with at least one
            // is attached, even if others were not found.
            if (gfxEntities.IsEmpty())
            {
                z_printf("WARNING: VisibilityClusterLoader: cluster row %d has no graphics; left out\n", row);
                continue;
            }
            services->AttachVisibilityCluster(boxes, gfxEntities);
        }
    }
    // The early exits above only skip a row, so this closing call is reached after the begin call
    // in each case.
    services->EndAttachVisibilityClusters();
    return true;
}
} // namespace Loader
