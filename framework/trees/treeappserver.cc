//------------------------------------------------------------------------------
//  treeappserver.cc
//------------------------------------------------------------------------------
#include "framework/trees/treeappserver.h"
#include "framework/attr/attributes.h"
#include "framework/graphics/cameraentity.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treeserver.h"

namespace Vavezi2
{
FoundationImplementClass(Vavezi2::TreeAppServer, Application::AppServer);
FoundationImplementClass(Vavezi2::TreeLoader, Loader::EntityLoaderBase);
ApplicationRegisterServer("Trees", Vavezi2::TreeAppServer, false);
ApplicationRegisterServer("Vavezi2::TreeLoader", Vavezi2::TreeLoader, false);

TreeAppServer::TreeAppServer()
{
    // Created here but opened in Open, so the pointer holds for the object's whole life. That is
    // why the other methods test IsValid of the server and not the pointer.
    this->treeServer = TreeServer::Create();
}

TreeAppServer::~TreeAppServer()
{
    if (this->isOpen)
    {
        // Covers an owner that drops the server without closing it; the trees and both
        // registrations are then still undone before the tree server is released.
        this->Close();
    }
    this->treeServer = 0;
}

TreeServer*
TreeAppServer::GetTreeServer() const
{
    return this->treeServer.get_unsafe();
}

bool
TreeAppServer::Open()
{
    // Opened before this object is registered as trees part and render hook, so that calls
    // arriving through either find an open tree server.
    this->treeServer->Open();
    Managers::WorldServices::SetTrees(this);
    Graphics::Level::SetRenderHook(this);
    return AppServer::Open();
}

void
TreeAppServer::Close()
{
    // Another hook may have taken the place since Open; it is left alone.
    if (Graphics::Level::GetRenderHook() == this)
    {
        Graphics::Level::SetRenderHook(0);
    }
    Managers::WorldServices::SetTrees(0);
    if (this->treeServer->IsValid())
    {
        if (this->treeServer->IsLoaded())
        {
            // The trees go first, while the tree server is still open.
            this->treeServer->Unload();
        }
        this->treeServer->Close();
    }
    AppServer::Close();
}

void
TreeAppServer::Reset()
{
    // Does nothing when no trees are loaded, so it can be called repeatedly and also serves
    // SetTreeLevelBox.
    if (this->treeServer->IsValid() && this->treeServer->IsLoaded())
    {
        this->treeServer->Unload();
    }
}

/// a level loaded over a loaded one drops the old level's trees first
void
TreeAppServer::SetTreeLevelBox(const bbox3& box)
{
    if (!this->treeServer->IsValid())
    {
        return;
    }
    this->Reset();
    // TreeLoader::Load checks IsLoaded on the tree server, so the box has to be set before the
    // entity loaders run, or the level gets no trees.
    this->treeServer->BeginLoad(box);
}

void
TreeAppServer::ClearTreesInside(const bbox3& area)
{
    if (this->treeServer->IsValid() && this->treeServer->IsLoaded())
    {
        this->treeServer->DeleteTreesInside(area);
    }
}

void
TreeAppServer::BeginLevelRender(Graphics::Level* level)
{
    if (!this->treeServer->IsValid())
    {
        return;
    }
    this->treeServer->BeginRender();
    if (level->GetCamera())
    {
        // The renderer's own Begin takes the camera of the graphics server's current level.
        // Setting the position after BeginRender makes the camera of the level passed in count,
        // and it must happen before trees register, as their sort keys are computed from it.
        this->treeServer->GetBillboardRenderer()->SetViewerPos(level->GetCamera()->GetTransform().pos_component());
    }
}

void
TreeAppServer::EndLevelRender(Graphics::Level* level)
{
    // The renderer's End asserts a running Begin, so a render whose begin was skipped, because the
    // server was not open then, is skipped here too.
    if (this->treeServer->IsValid() && this->treeServer->GetBillboardRenderer()->InBegin())
    {
        this->treeServer->EndRender();
    }
}

//------------------------------------------------------------------------------
bool
TreeLoader::Load(const Util::Array<zString>& activeLayers)
{
    // Every path out of this method returns true: missing or faulty tree data costs the level its
    // trees but does not stop the loading.
    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    if (!cats->HasCategory("Tree") || !cats->HasInstanceTable("Tree"))
    {
        return true;
    }
    Db2::ValueTable* table = cats->GetInstanceTable("Tree");
    if (0 == table->GetNumRows())
    {
        return true;
    }
    // the rows are level data: a level without a tree box or without the
    // columns loses its trees with a message, the load goes on
    if (!TreeServer::HasInstance() || !TreeServer::Instance()->IsLoaded())
    {
        z_printf("Vavezi2::TreeLoader: no tree level is loading; the trees are left out!\n");
        return true;
    }
    if (!table->HasColumn(Attr::Transform) || !table->HasColumn(Attr::Graphics) || !table->HasColumn(Attr::_ID))
    {
        z_printf("Vavezi2::TreeLoader: the category 'Tree' lacks 'Transform', 'Graphics' or '_ID'; no trees!\n");
        return true;
    }
    // The physics column is optional; without it every tree gets an empty collide name, for which
    // Tree loads no collide mesh.
    const bool hasPhysics = table->HasColumn(Attr::Physics);
    TreeServer* server = TreeServer::Instance();
    Loader::LoaderServer* loader = Loader::LoaderServer::HasInstance() ? Loader::LoaderServer::Instance() : 0;
    for (int row = 0; row < table->GetNumRows(); row++)
    {
        // every 50th row of the table, loaded or not
        if (loader && loader->IsOpen() && 0 == row % 50)
        {
            loader->SetProgressText("Loading trees...");
            // Progress is counted ahead in steps of 50: a table of 120 rows advances at rows 0, 50
            // and 100, by 150 in all.
            loader->AdvanceProgress(50);
            loader->UpdateProgressDisplay();
        }
        // Tested after the progress step, so filtered rows move the display on as well.
        if (!IsRowInActiveLayers(table, row, activeLayers))
        {
            continue;
        }
        const zString& graphics = table->GetString(Attr::Graphics, row);
        const zString& id = table->GetString(Attr::_ID, row);
        if (graphics.IsEmpty())
        {
            z_printf("Vavezi2::TreeLoader: the tree '%s' names no tree resource; it is left out!\n", Core::QuotedText(id.Get()).Get());
            continue;
        }
        Util::StringAtom collide(hasPhysics ? table->GetString(Attr::Physics, row).Get() : "");
        server->CreateTreeInstance(Util::StringAtom(graphics.Get()), Util::StringAtom(id.Get()), collide,
                                   table->GetMatrix44(Attr::Transform, row));
    }
    // Done after the loop, when the rows' trees have been placed; a shape that exists already is
    // kept.
    if (0 == server->GetCollideShape())
    {
        server->CreateCollideShape();
    }
    return true;
}
} // namespace Vavezi2
